/*
 * Does the box arithmetic by converting the centre and half-size form to min and max corners and
 * back.
 */
#include "engine/physics/Bounds.h"

#include <algorithm>

namespace engine {

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // Extents must be set first, since Center reads it: corners (0,0,0) and (2,4,6) give extents
    // and centre (1,2,3).
    Extents = (max - min) * 0.5f;
    Center = min + Extents;
}

// A default box is the single point at the origin, so growing one keeps the origin inside.
void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(GetMin(), point), glm::max(GetMax(), point));
}

bool Bounds::Contains(const Vector3& point) const {
    Vector3 lo = GetMin(), hi = GetMax();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    Vector3 aLo = GetMin(), aHi = GetMax(), bLo = other.GetMin(), bHi = other.GetMax();
    return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
           aHi.z >= bLo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
    return glm::clamp(point, GetMin(), GetMax());
}

}  // namespace engine
