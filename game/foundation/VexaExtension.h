// VexaExtension: position setters on one axis or the ground plane, and the ground-plane distance.
#pragma once

#include "engine/core/Transform.h"

namespace game {

class VexaExtension {
public:
    /// World position becomes (v.x, current y, v.z).
    static void SetXZ(engine::Transform& node, const engine::Vector3& v);
    static void SetXZ(engine::Transform& node, float x, float z);
    static void SetX(engine::Transform& node, float x);
    static void SetY(engine::Transform& node, float y);
    static void SetLocalY(engine::Transform& node, float y);
    /// Distance on the ground plane (y ignored).
    static float DistanceXZ(const engine::Vector3& pos, const engine::Vector3& target);
};

}  // namespace game
