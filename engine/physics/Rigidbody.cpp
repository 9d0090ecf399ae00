/*
 * Holds a body's settings and velocities and passes changes on to PhysicsWorld. The setters store
 * a value before they call PhysicsWorld, which receives only the object. Velocities have two
 * sources: the getters take what the world reports and fall back on the stored fields when it
 * reports none.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace engine {

using detail::PhysicsWorld;

Rigidbody::~Rigidbody() {
    PhysicsWorld::Unregister(*this, true);
}

void Rigidbody::OnEnable() {
    // Visit fills the mass field without going through SetMass, so a loaded mass of 0, below 0,
    // NaN or infinity is caught here, before registration.
    if (!(m_Mass > 0) || !std::isfinite(m_Mass))
        SetMass(m_Mass);
    PhysicsWorld::Register(*this);
}

void Rigidbody::OnDisable() {
    PhysicsWorld::Unregister(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (m_IsKinematic == kinematic)
        return;
    m_IsKinematic = kinematic;
    PhysicsWorld::Invalidate(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    m_UseGravity = useGravity;
    PhysicsWorld::ApplySettings(*this);
}

void Rigidbody::SetMass(float mass) {
    if (!(mass > 0) || !std::isfinite(mass)) {
        Log::Error("Rigidbody on '" + GetGameObject().GetName() + "' has mass " + std::to_string(mass) +
                   "; using 0.0001");
        mass = 1e-4f;
    }
    m_Mass = mass;
    PhysicsWorld::ApplySettings(*this);
}

void Rigidbody::SetDrag(float drag) {
    m_Drag = std::max(0.0f, drag);
    PhysicsWorld::ApplySettings(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    m_AngularDrag = std::max(0.0f, drag);
    PhysicsWorld::ApplySettings(*this);
}

void Rigidbody::SetConstraints(int constraints) {
    m_Constraints = constraints;
    PhysicsWorld::ApplySettings(*this);
}

Vector3 Rigidbody::GetVelocity() const {
    Vector3 linear, angular;
    return PhysicsWorld::GetVelocities(*this, linear, angular) ? linear : m_Velocity;
}

Vector3 Rigidbody::GetAngularVelocity() const {
    Vector3 linear, angular;
    return PhysicsWorld::GetVelocities(*this, linear, angular) ? angular : m_AngularVelocity;
}

namespace {
// One NaN or infinite component zeroes the whole vector: (3, NaN, 0) becomes (0, 0, 0), not (3, 0,
// 0).
Vector3 Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) ? v : Vector3(0.0f);
}
}  // namespace

void Rigidbody::SetVelocity(const Vector3& velocity) {
    m_Velocity = Finite(velocity);
    // Both velocities are handed over together, so the current spin is read back and passed along
    // to keep it unchanged.
    PhysicsWorld::SetVelocities(*this, m_Velocity, GetAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    m_AngularVelocity = Finite(angularVelocity);
    PhysicsWorld::SetVelocities(*this, GetVelocity(), m_AngularVelocity);
}

void Rigidbody::AddVelocityChange(const Vector3& delta) {
    SetVelocity(GetVelocity() + delta);
}

}  // namespace engine
