/*
 * Scales and places a head model by looking a count up in three parallel lists, and changes the
 * transform only when all three hold an entry.
 */
#include "game/runner/AdjustModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void AdjustModel::RefreshModel(int num) {
    if (NumList.empty())
        return;
    size_t i = NumList.size() - 1;
    for (size_t k = 0; k < NumList.size(); ++k) {
        // The test is strict: with thresholds 10 and 20, a count of 10 already picks entry 1.
        if (NumList[k] > num) {
            i = k;
            break;
        }
    }
    if (i >= ScaleList.size() || i >= PosList.size()) {
        engine::Log::Error("AdjustModel on '" + GetGameObject().GetName() +
                           "': ScaleList and PosList are shorter than NumList");
        return;
    }
    const float s = ScaleList[i];
    GetTransform().SetLocalScale(engine::Vector3(s));
    GetTransform().SetLocalPosition(PosList[i]);
}

}  // namespace game
