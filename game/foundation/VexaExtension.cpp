/*
 * Moves a transform by reading its whole position, replacing the chosen axes and writing it back,
 * so the other axes keep their values.
 */
#include "game/foundation/VexaExtension.h"

#include <cmath>

namespace game {

void VexaExtension::SetXZ(engine::Transform& node, const engine::Vector3& v) {
    SetXZ(node, v.x, v.z);
}

void VexaExtension::SetXZ(engine::Transform& node, float x, float z) {
    const engine::Vector3 p = node.GetPosition();
    node.SetPosition({x, p.y, z});
}

void VexaExtension::SetX(engine::Transform& node, float x) {
    engine::Vector3 p = node.GetPosition();
    p.x = x;
    node.SetPosition(p);
}

void VexaExtension::SetY(engine::Transform& node, float y) {
    engine::Vector3 p = node.GetPosition();
    p.y = y;
    node.SetPosition(p);
}

// Works in the parent's space, unlike the other setters, which use world coordinates.
void VexaExtension::SetLocalY(engine::Transform& node, float y) {
    engine::Vector3 p = node.GetLocalPosition();
    p.y = y;
    node.SetLocalPosition(p);
}

// Offsets of 3 in x and 4 in z give 5, whatever the heights.
float VexaExtension::DistanceXZ(const engine::Vector3& pos, const engine::Vector3& target) {
    const float dx = pos.x - target.x;
    const float dz = pos.z - target.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace game
