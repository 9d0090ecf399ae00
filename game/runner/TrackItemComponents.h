// Registers the track items and the special tentacles, so maps and templates can name them.
#pragma once

namespace game {

void RegisterTrackItemComponents();

}  // namespace game
