/*
 * Enters three popup panel types in the engine's component registry in one call; opening them is
 * left to other code.
 */
#include "game/ui/PopupComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/NewLevelPanel.h"
#include "game/ui/NewSkinPanel.h"
#include "game/ui/OfflinePanel.h"

namespace game {

void RegisterPopupComponents() {
    engine::ComponentRegistry::Register<NewLevelPanel>();
    engine::ComponentRegistry::Register<NewSkinPanel>();
    engine::ComponentRegistry::Register<OfflinePanel>();
}

}  // namespace game
