/*
 * Gathers the registration calls of the engine and game modules in one function, so that a program
 * needs a single call before it loads a scene. Content comes first, then the modules with frame
 * work of their own, then the engine's component types, the game's, and finally the shipped
 * services. A new module needs its include and its call added here.
 */
#include "app/modules/Modules.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/input/Input.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiComponents.h"
#include "game/boot/BootComponents.h"
#include "game/boot/ShippedServices.h"
#include "game/bot/BotComponents.h"
#include "game/foundation/FoundationComponents.h"
#include "game/freeroam/FreeRoamComponents.h"
#include "game/platform/PlatformComponents.h"
#include "game/runner/FinaleComponents.h"
#include "game/runner/RunnerComponents.h"
#include "game/runner/TrackItemComponents.h"
#include "game/tutorial/TutorialComponents.h"
#include "game/ui/EffectsComponents.h"
#include "game/ui/GameUiComponents.h"
#include "game/ui/MainPanelComponents.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/ResultPanelComponents.h"
#include "game/ui/SkinComponents.h"

namespace polypod {

// Benchmarks call this again for each repetition within one process, so every function called here
// has to bear being run more than once.
void RegisterModules() {
    engine::InstallContent();
    // Each module's frame work is installed here, up front; Engine::Step runs it in FrameHook order.
    engine::Audio::Install();
    engine::Input::Install();
    engine::Tween::Install();
    engine::RegisterPhysicsComponents();
    engine::RegisterNavComponents();
    engine::RegisterAnimComponents();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    game::RegisterFoundationComponents();
    game::RegisterFinaleComponents();
    game::RegisterRunnerComponents();
    game::RegisterTrackItemComponents();
    game::RegisterFreeRoamComponents();
    game::RegisterPlatformComponents();
    game::RegisterGameUiComponents();
    game::RegisterEffectsComponents();
    game::RegisterMainPanelComponents();
    game::RegisterTutorialComponents();
    game::RegisterResultPanelComponents();
    game::RegisterPopupComponents();
    game::RegisterSkinComponents();
    game::RegisterBootComponents();
    game::RegisterBotComponents();
    // Comes last, when the component types of the engine and the game are all registered.
    game::InstallShippedServices();
}

}  // namespace polypod
