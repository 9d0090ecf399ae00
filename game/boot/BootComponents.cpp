/*
 * Adds four behaviour types to the engine's component registry in one call; a new component for
 * these scenes needs its own Register line here.
 */
#include "game/boot/BootComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/boot/GameSupport.h"
#include "game/boot/LoadScene.h"
#include "game/boot/OfflineControl.h"
#include "game/boot/S0.h"

namespace game {

void RegisterBootComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<S0>();
    ComponentRegistry::Register<GameSupport>();
    ComponentRegistry::Register<OfflineControl>();
    ComponentRegistry::Register<LoadScene>();
}

}  // namespace game
