/*
 * Makes the navigation component types known to the component registry, ensures NavWorld exists
 * and hooks NavMeshSurface::BuildAhead into scene preparation.
 */
#include "engine/nav/NavComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/detail/NavWorld.h"

namespace engine {

void RegisterNavComponents() {
    ComponentRegistry::Register<NavMeshSurface>();
    ComponentRegistry::Register<NavMeshAgent>();
    ComponentRegistry::Register<NavMeshObstacle>();
    detail::NavWorld::EnsureCreated();  // the crowd's frame hook
    static bool listening = false;
    // The flag keeps repeated calls from adding the listener again, which would run BuildAhead
    // more than once per prepare.
    if (!listening) {
        listening = true;
        SceneManager::AddPrepareListener(
            [](const std::vector<GameObject*>& roots) { NavMeshSurface::BuildAhead(roots); });
    }
}

}  // namespace engine
