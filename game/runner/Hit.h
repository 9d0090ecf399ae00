// Hit: the knock-back of the avatar. A bumper, or a rival stronger than the avatar, strikes it at
// a point; the avatar is thrown 5 units horizontally away from that point, inside the lateral
// bound, over a quarter of a second.
#pragma once

#include "engine/math/Math.h"

namespace game {

class Player;

/// Where a blow at pos throws an avatar standing at p: p + 5 * the horizontal unit vector away
/// from pos (none when the blow is at the avatar's own place), X held in [-maxX, maxX].
engine::Vector3 GetHitLanding(const engine::Vector3& p, const engine::Vector3& pos, float maxX);

/// Player.Hit: starts IHit toward the landing point, on the avatar (it stops with the avatar).
void Hit(Player& player, const engine::Vector3& pos);

}  // namespace game
