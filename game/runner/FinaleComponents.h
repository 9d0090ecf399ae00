// Registers the level finale's component types (the rival monsters) so content files can name them.
#pragma once

namespace game {

/// AIPlayer. Idempotent.
void RegisterFinaleComponents();

}  // namespace game
