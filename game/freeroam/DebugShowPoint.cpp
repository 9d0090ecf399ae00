/*
 * Picks a uniformly random spot in a square around the object, keeping the object's own height.
 */
#include "game/freeroam/DebugShowPoint.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

engine::Vector3 DebugShowPoint::GetRandomPos() const {
    const float u = engine::Random::Range(-W, W);
    const float w = engine::Random::Range(-W, W);
    return GetTransform().GetPosition() + engine::Vector3(u, 0.0f, w);
}

}  // namespace game
