// SphereCollider: a sphere around the collider's centre; the largest scale axis scales the radius.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    POLYPOD_COMPONENT(SphereCollider)
public:
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);

    void Visit(FieldVisitor& v) override {
        Collider::Visit(v);
        v("Radius", m_Radius);
    }

protected:
    detail::ColliderShape GetLocalShape() const override;

private:
    float m_Radius = 0.5f;
};

}  // namespace engine
