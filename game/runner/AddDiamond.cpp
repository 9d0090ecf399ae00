#include "game/runner/AddDiamond.h"

#include "game/data/DataContral.h"
#include "game/foundation/GameServices.h"

namespace game {

void AddDiamond(const engine::Vector3& pos) {
    DataContral::AddMoney(1.0f);
    GameServices::Panels().ShowMoneyTra(pos);
}

}  // namespace game
