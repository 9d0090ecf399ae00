#include "game/runner/AddDiamond.h"

#include "game/data/DataContral.h"
#include "game/runner/RunnerHooks.h"

namespace game {

void AddDiamond(const engine::Vector3& pos) {
    DataContral::AddMoney(1.0f);
    if (AddDiamondHooks::ShowMoneyTra)
        AddDiamondHooks::ShowMoneyTra(pos);
}

}  // namespace game
