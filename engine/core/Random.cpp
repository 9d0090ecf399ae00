/*
 * All values are drawn from one generator with a fixed starting seed, so the order of calls
 * decides what each call gets.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {

namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(12345u);
    return generator;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    Generator().seed(static_cast<uint32_t>(seed ^ (seed >> 32)));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Worked out in 64 bits, as the span can exceed an int: from -2000000000 to 2000000000 it is
    // 4000000000.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(min + static_cast<int64_t>(Generator()() % span));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

float Random::Value() {
    return static_cast<float>(Generator()() / 4294967295.0);
}

Vector2 Random::InsideUnitCircle() {
    float angle = Value() * 6.2831853f;
    // The square root spreads points evenly over the area; a plain radius would crowd them at the
    // centre.
    float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

}  // namespace engine
