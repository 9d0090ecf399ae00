/*
 * Adds the two platform components to the registry, which must happen before content that names
 * them is loaded.
 */
#include "game/platform/PlatformComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/platform/RewardADOverlay.h"
#include "game/platform/SDKManager.h"

namespace game {

void RegisterPlatformComponents() {
    engine::ComponentRegistry::Register<SDKManager>();
    engine::ComponentRegistry::Register<RewardADOverlay>();
}

}  // namespace game
