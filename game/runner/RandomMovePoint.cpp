/*
 * Keeps a transform moving by chaining tweens: enabling starts a move, and each completed move
 * picks a new target and duration, until disabling or destroying kills the transform's tweens.
 */
#include "game/runner/RandomMovePoint.h"

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace game {

void RandomMovePoint::OnEnable() {
    MoveNext();
}

void RandomMovePoint::MoveNext() {
    const float duration = engine::Random::Range(1.0f, 2.0f);
    const engine::Vector3 target(engine::Random::Range(-Value, Value), engine::Random::Range(-Value, Value),
                                 engine::Random::Range(-Value, Value));
    // The callback holds a Ref and tests it, so a completion that comes after the component is
    // gone starts nothing.
    engine::Ref<RandomMovePoint> self(this);
    engine::DOLocalMove(GetTransform(), target, duration).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (self)
            self->MoveNext();
    });
}

void RandomMovePoint::OnDisable() {
    engine::KillTweens(GetTransform());
}

void RandomMovePoint::OnDestroy() {
    engine::KillTweens(GetTransform());
}

}  // namespace game
