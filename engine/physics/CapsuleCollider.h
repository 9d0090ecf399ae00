// CapsuleCollider: a capsule along a local axis; Height is the full length, caps included.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    POLYPOD_COMPONENT(CapsuleCollider)
public:
    // The values double as component indices: GetLocalShape casts them to int and the base class
    // picks scale[0], scale[1] or scale[2] with them, so they must stay 0 to 2.
    enum class Axis { X = 0, Y = 1, Z = 2 };
    static constexpr EnumName kAxisNames[] = {POLYPOD_ENUM_NAME(Axis, X), POLYPOD_ENUM_NAME(Axis, Y),
                                              POLYPOD_ENUM_NAME(Axis, Z)};
    // A friend, so that argument-dependent lookup on Axis finds it.
    friend constexpr EnumNames EnumNamesOf(Axis) { return {"Axis", kAxisNames}; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    Axis GetDirection() const { return m_Direction; }
    void SetDirection(Axis axis);

    void Visit(FieldVisitor& v) override {
        Collider::Visit(v);
        v("Radius", m_Radius);
        v("Height", m_Height);
        v("Direction", m_Direction);
    }

protected:
    detail::ColliderShape GetLocalShape() const override;

private:
    float m_Radius = 0.5f;
    // With the default radius of 0.5, a height of 2 leaves a cylinder of length 1 between the
    // caps.
    float m_Height = 2.0f;
    Axis m_Direction = Axis::Y;
};

}  // namespace engine
