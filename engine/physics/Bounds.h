// Bounds: an axis-aligned box in world space (collider bounds, overlap tests).
#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vector3 Center{0.0f};
    Vector3 Extents{0.0f};  // half the size on each axis

    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : Center(center), Extents(size * 0.5f) {}

    Vector3 GetSize() const { return Extents * 2.0f; }
    Vector3 GetMin() const { return Center - Extents; }
    Vector3 GetMax() const { return Center + Extents; }
    void SetMinMax(const Vector3& min, const Vector3& max);
    /// Grows the box to hold the point.
    void Encapsulate(const Vector3& point);

    /// Faces count as inside.
    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    /// The point of the box nearest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
};

}  // namespace engine
