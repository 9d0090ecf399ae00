// ArenaAhead: the arena's own work while it waits prepared behind its popup, a share a frame, so
// that the frame that opens it only wakes, places and draws: the meshes its renderers draw and
// the people of its first crowd.
#pragma once

namespace game {

/// Does the next share for the prepared arena; true once nothing is left. With no arena prepared,
/// lets go of what was made for one.
bool PrepareArenaAhead();

}  // namespace game
