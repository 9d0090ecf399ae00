// Rigidbody: puts an object under physics: kinematic (moved by its transform) or dynamic (moved by
// gravity, velocity and contacts, written back to the transform after each fixed step).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

namespace detail {
struct PhysicsProxy;
}

/// Constraint bits for Rigidbody::SetConstraints, combinable with |.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}  // namespace RigidbodyConstraints

/// A dynamic body is shaped by the first non-trigger collider on its own object; its other colliders
/// (triggers, colliders on child objects) follow the object's transform, one step behind the body.
class Rigidbody final : public Component {
    POLYPOD_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    bool GetUseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool useGravity);
    /// Kilograms; values of 0 or less are raised to a small positive mass (logged).
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);
    /// Linear drag per second (velocity decays by exp(-drag * t)); AngularDrag the same for spin.
    float GetDrag() const { return m_Drag; }
    void SetDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    int GetConstraints() const { return m_Constraints; }
    void SetConstraints(int constraints);

    /// Units per second, world space.
    Vector3 GetVelocity() const;
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about world axes.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);
    /// Adds an instantaneous change of velocity (units per second) to a dynamic body.
    void AddVelocityChange(const Vector3& delta);

    void Visit(FieldVisitor& v) override {
        v("IsKinematic", m_IsKinematic);
        v("UseGravity", m_UseGravity);
        v("Mass", m_Mass);
        v("Drag", m_Drag);
        v("AngularDrag", m_AngularDrag);
        v("Constraints", m_Constraints);
    }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorldAccess;
    bool m_IsKinematic = false;
    bool m_UseGravity = true;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    int m_Constraints = 0;
    // Runtime: kept while there is no body yet, pushed to the body when it is made.
    Vector3 m_Velocity{0.0f};
    Vector3 m_AngularVelocity{0.0f};
    detail::PhysicsProxy* m_Body = nullptr;  // the body proxy while the rigidbody is live and dynamic
};

}  // namespace engine
