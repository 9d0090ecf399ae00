// Registers the game UI's component types so content files can name them.
#pragma once

namespace game {

void RegisterGameUiComponents();

}  // namespace game
