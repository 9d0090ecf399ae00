#include "game/runner/AddDiamond.h"

#include "game/runner/RunnerHooks.h"

namespace game {

void AddDiamond(const engine::Vector3& pos) {
    if (RunnerHooks::SetMoney)
        RunnerHooks::SetMoney(1.0f);
    if (AddDiamondHooks::ShowMoneyTra)
        AddDiamondHooks::ShowMoneyTra(pos);
}

}  // namespace game
