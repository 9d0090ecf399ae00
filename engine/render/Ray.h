// A half-line in world space, as cameras cast them from screen points.
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
