/*
 * Enters AutoPlayer in the engine's component registry; its BotSkill is a plain member, not a
 * component.
 */
#include "game/bot/BotComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/bot/AutoPlayer.h"

namespace game {

void RegisterBotComponents() {
    engine::ComponentRegistry::Register<AutoPlayer>();
}

}  // namespace game
