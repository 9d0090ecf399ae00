// BoxCollider: a box of a given size around the collider's centre.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    POLYPOD_COMPONENT(BoxCollider)
public:
    const Vector3& GetSize() const { return m_Size; }
    void SetSize(const Vector3& size);

    void Visit(FieldVisitor& v) override {
        Collider::Visit(v);
        v("Size", m_Size);
    }

protected:
    detail::ColliderShape GetLocalShape() const override;

private:
    Vector3 m_Size{1.0f};
};

}  // namespace engine
