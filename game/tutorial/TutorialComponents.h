// Registers the tutorial's component types so content files can name them.
#pragma once

namespace game {

void RegisterTutorialComponents();

}  // namespace game
