/*
 * Enters both finale component types in the engine's registry, with one Register call for each
 * type.
 */
#include "game/runner/FinaleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/runner/AIPlayer.h"
#include "game/runner/BossIdle.h"

namespace game {

void RegisterFinaleComponents() {
    engine::ComponentRegistry::Register<AIPlayer>();
    engine::ComponentRegistry::Register<BossIdle>();
}

}  // namespace game
