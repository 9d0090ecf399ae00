/*
 * Registers the track items and special tentacles with the component registry in one call, which
 * has to come before content naming them is loaded. A new type needs both its include and a
 * Register line here.
 */
#include "game/runner/TrackItemComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/AloneTentacle.h"
#include "game/runner/AttackTentacle.h"
#include "game/runner/Bomb.h"
#include "game/runner/DiamondObj.h"
#include "game/runner/GemSparkle.h"
#include "game/runner/Item.h"
#include "game/runner/RandomMovePoint.h"
#include "game/runner/ReboundDoor.h"
#include "game/runner/Soldiers.h"
#include "game/runner/Wall.h"
#include "game/runner/WhipTentacle.h"

namespace game {

// Does not call RegisterRunnerComponents, so content that also uses plain TriggerItem or Door
// components needs that call as well.
void RegisterTrackItemComponents() {
    using engine::ComponentRegistry;
    // TriggerItem and Door are registered with the runner's core components.
    ComponentRegistry::Register<Item>();
    ComponentRegistry::Register<GemSparkle>();
    ComponentRegistry::Register<Bomb>();
    ComponentRegistry::Register<Wall>();
    ComponentRegistry::Register<Soldiers>();
    ComponentRegistry::Register<ReboundDoor>();
    ComponentRegistry::Register<RandomMovePoint>();
    ComponentRegistry::Register<DiamondObj>();
    ComponentRegistry::Register<WhipTentacle>();
    ComponentRegistry::Register<AloneTentacle>();
    ComponentRegistry::Register<AttackTentacle>();
}

}  // namespace game
