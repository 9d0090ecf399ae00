/*
 * Finds the ground under a foot point through Player's static GetPlanePos.
 */
#include "game/runner/FootPoint.h"

#include "game/runner/Player.h"

namespace game {

engine::Vector3 FootPoint::GetPlanePos() const {
    return Player::GetPlanePos(GetPos());
}

}  // namespace game
