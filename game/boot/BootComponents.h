// Registers the boot scene's and the transition scene's component types so content can name them.
#pragma once

namespace game {

void RegisterBootComponents();

}  // namespace game
