#include "engine/physics/CapsuleCollider.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    m_Radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_Height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
    m_Direction = axis;
    MarkShapeChanged();
}

detail::ColliderShape CapsuleCollider::GetLocalShape() const {
    detail::ColliderShape s;
    s.kind = detail::ColliderShape::Kind::Capsule;
    s.radius = m_Radius;
    s.height = m_Height;
    s.axis = static_cast<int>(m_Direction);
    return s;
}

}  // namespace engine
