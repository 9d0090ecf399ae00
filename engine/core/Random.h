// The process-wide random generator: seedable, so headless runs repeat exactly.
#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    /// An integer in [min, maxExclusive); min itself when the range is empty.
    static int Range(int min, int maxExclusive);
    /// A float in [min, max], both ends included.
    static float Range(float min, float max);
    /// A float in [0, 1].
    static float Value();
    /// A point inside the circle of radius 1.
    static Vector2 InsideUnitCircle();
    static Vector3 InsideUnitSphere();
};

}  // namespace engine
