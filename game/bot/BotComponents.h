// Registration of the autoplay bot's component (the app creates the bot itself for --autoplay).
#pragma once

namespace game {

void RegisterBotComponents();

}  // namespace game
