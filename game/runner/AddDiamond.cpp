// Player::AddDiamond: a diamond picked up on the track.
#include "game/runner/Player.h"

#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"

namespace game {

void Player::AddDiamond(const engine::Vector3& pos) {
    DataContral::AddMoney(1.0f);
    GameServices::Panels().ShowMoneyTra(pos);
}

}  // namespace game
