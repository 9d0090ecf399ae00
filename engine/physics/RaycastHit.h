// RaycastHit: what a ray query hit.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;

struct RaycastHit {
    Vector3 Point{0.0f};
    Vector3 Normal{0.0f};
    float Distance = 0.0f;
    /// Valid until the collider is disabled or destroyed.
    engine::Collider* Collider = nullptr;
};

}  // namespace engine
