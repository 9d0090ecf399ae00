// Registration of the autoplay bot; with --autoplay it also puts the bot into the running game.
#pragma once

namespace game {

/// Registers AutoPlayer and, when the launch options ask for autoplay, creates the bot (kept
/// across scene loads) on the first frame.
void RegisterBotComponents();

}  // namespace game
