/*
 * Makes the free-roam component types known to the registry and ties the arena's early preparation
 * to the scene manager: the work to do while it waits, and a listener for scene loads.
 */
#include "game/freeroam/FreeRoamComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/freeroam/AI.h"
#include "game/freeroam/AIMap.h"
#include "game/freeroam/ArenaAhead.h"
#include "game/freeroam/DebugShowPoint.h"
#include "game/freeroam/FreePlayer.h"
#include "game/freeroam/FreeRoamHud.h"
#include "game/freeroam/FreeTentacle.h"
#include "game/freeroam/Unlock.h"
#include "game/ui/NewLevelPanel.h"

namespace game {

void RegisterFreeRoamComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<FreePlayer>();
    ComponentRegistry::Register<AI>();
    ComponentRegistry::Register<AIMap>();
    ComponentRegistry::Register<DebugShowPoint>();
    ComponentRegistry::Register<Unlock>();
    ComponentRegistry::Register<FreeTentacle>();
    ComponentRegistry::Register<FreeRoamHud>();
    engine::SceneManager::SetPrepareWork(NewLevelPanel::kArenaScene, MakeArenaAhead, kArenaAheadMsPerFrame);
    // Guards against a second registration adding the listener again, which would run
    // PrepareOfferedArena twice per load.
    static bool listening = false;
    if (!listening) {
        listening = true;
        engine::SceneManager::AddLoadListener(PrepareOfferedArena);
    }
}

}  // namespace game
