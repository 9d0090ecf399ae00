// ArenaAhead: the arena built in the quiet frames of the runner level that offers it, and its
// own work done while it waits prepared (the meshes its renderers draw and the people of its first
// crowd), a slice a frame, so that neither the popup nor the frame that opens the arena does it.
#pragma once

#include <string>

#include "engine/core/Scene.h"

namespace game {

/// What the arena does while it waits: a fresh one for every prepare of the arena.
engine::PrepareWork MakeArenaAhead();
/// Heard after every load: a runner level whose main panel will offer the arena starts building
/// it over the frames before the popup.
void PrepareOfferedArena(const std::string& loadedScene);
/// The share of a frame the arena's building and work may take.
inline constexpr double kArenaAheadMsPerFrame = 1.25;

}  // namespace game
