#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
    if (m_Size == size)
        return;  // widths refreshed every frame must not rebuild the shape
    m_Size = size;
    MarkShapeChanged();
}

detail::ColliderShape BoxCollider::GetLocalShape() const {
    detail::ColliderShape s;
    s.kind = detail::ColliderShape::Kind::Box;
    s.halfExtents = m_Size * 0.5f;
    return s;
}

}  // namespace engine
