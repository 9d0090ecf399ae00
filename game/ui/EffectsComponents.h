// Registers the effects pool, the world-space tips and the utility panels so content can name them.
#pragma once

namespace game {

void RegisterEffectsComponents();

}  // namespace game
