#include "game/tutorial/CamEventPermeate.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

namespace game {

void CamEventPermeate::MoveTo(const engine::Vector3& pos, std::function<void()> action) {
    // Targeted at the relay, so removing the relay cancels the move and its action.
    engine::DOMove(GetTransform(), pos, 1.0f).SetTarget(this).OnComplete(std::move(action));
}

}  // namespace game
