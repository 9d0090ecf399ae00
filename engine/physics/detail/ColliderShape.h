// Internal: the world-scaled, validated shape a collider hands to the physics world.
#pragma once

#include "engine/math/Math.h"

namespace engine::detail {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f};  // box
    float radius = 0.5f;        // sphere, capsule
    float height = 2.0f;        // capsule: full height, caps included
    int axis = 1;               // capsule: 0 X, 1 Y, 2 Z

    bool operator==(const ColliderShape&) const = default;
};

/// The smallest size a collider dimension may have; smaller or negative sizes are raised to it.
inline constexpr float kMinColliderSize = 1e-4f;

}  // namespace engine::detail
