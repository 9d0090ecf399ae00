/*
 * Stores the capsule's measures and hands them out as an unscaled shape; a setter given a new
 * value marks the shape for rebuilding, and one given the current value does nothing.
 */
#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (m_Radius == radius)
        return;
    m_Radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (m_Height == height)
        return;
    m_Height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    if (m_Direction == axis)
        return;
    m_Direction = axis;
    MarkShapeChanged();
}

detail::ColliderShape CapsuleCollider::GetLocalShape() const {
    detail::ColliderShape s;
    s.kind = detail::ColliderShape::Kind::Capsule;
    s.radius = m_Radius;
    s.height = m_Height;
    // GetWorldShape uses this number to index the scale's components.
    s.axis = static_cast<int>(m_Direction);
    return s;
}

}  // namespace engine
