/*
 * Rewrites the numbers of a map in place, rivals first, then Num and Trap items; a second call
 * would scale them again.
 */
#include "game/runner/MapScaling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/Const.h"
#include "game/runner/AIPlayer.h"
#include "game/runner/TriggerItem.h"

namespace game {

void ScaleMap(engine::Transform& map, float scale) {
    if (scale == 1.0f)
        return;
    engine::GameObject& root = map.GetGameObject();
    for (AIPlayer* rival : root.GetComponentsInChildren<AIPlayer>(true)) {
        // With 22 foot points and 2 default tentacles a rival carries 20: 15 scaled by 1.5 gives
        // 22, held to 20. The outer max keeps a count from ever shrinking here.
        const int carried = static_cast<int>(rival->Points.size()) - Const::DefaultTentacleNum;
        const int scaled = static_cast<int>(std::trunc(static_cast<float>(rival->InitNum) * scale));
        rival->InitNum = std::max(rival->InitNum, std::min(scaled, carried));
    }
    for (TriggerItem* item : root.GetComponentsInChildren<TriggerItem>(true)) {
        const bool counts = item->ItemType == TriggerType::Num || item->ItemType == TriggerType::Trap;
        if (counts)
            item->Value = std::trunc(item->Value * scale);
    }
}

}  // namespace game
