// AddDiamond: a diamond picked up on the track adds one coin through the main panel and sends a
// coin flying from where it was into the money counter.
#pragma once

#include "engine/math/Math.h"

namespace game {

/// Player.AddDiamond: money + 1 (WorldModel::AddMoney), then the coin flight from pos, the
/// diamond's position already converted to the UI plane.
void AddDiamond(const engine::Vector3& pos);

}  // namespace game
