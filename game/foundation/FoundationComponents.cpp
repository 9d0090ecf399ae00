#include "game/foundation/FoundationComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/foundation/ToolManager.h"

namespace game {

void RegisterFoundationComponents() {
    engine::ComponentRegistry::Register<ToolManager>();
}

}  // namespace game
