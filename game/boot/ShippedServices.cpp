/*
 * Creates the four concrete service objects and hands them to GameServices as shared pointers.
 * This has to come before the boot scene starts, because S0::Awake checks that they are installed.
 */
#include "game/boot/ShippedServices.h"

#include <memory>

#include "game/foundation/GameServices.h"
#include "game/platform/SdkBridgeService.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/EffectsPoolService.h"
#include "game/ui/PanelsService.h"

namespace game {

void InstallShippedServices() {
    GameServices::Install({
        .Panels = std::make_shared<PanelsService>(),
        .Pool = std::make_shared<EffectsPoolService>(),
        .Sdk = std::make_shared<SdkBridgeService>(),
        .Tutorial = std::make_shared<TutorialService>(),
    });
}

}  // namespace game
