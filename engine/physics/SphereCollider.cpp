/*
 * Keeps a sphere's radius, reports real changes through MarkShapeChanged, and describes the shape
 * with the radius exactly as stored.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (m_Radius == radius)
        return;
    m_Radius = radius;
    MarkShapeChanged();
}

detail::ColliderShape SphereCollider::GetLocalShape() const {
    detail::ColliderShape s;
    s.kind = detail::ColliderShape::Kind::Sphere;
    s.radius = m_Radius;
    return s;
}

}  // namespace engine
