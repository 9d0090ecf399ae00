#include "engine/nav/NavComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshSurface>();
    ComponentRegistry::Register<NavMeshAgent>();
    ComponentRegistry::Register<NavMeshObstacle>();
}

}  // namespace engine
