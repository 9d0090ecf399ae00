// Registers the level finale's component types (the rival monsters, the waiting boss) so content files can
// name them.
#pragma once

namespace game {

/// AIPlayer, BossIdle. Idempotent.
void RegisterFinaleComponents();

}  // namespace game
