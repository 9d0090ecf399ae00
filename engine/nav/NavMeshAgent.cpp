/*
 * Holds an agent's settings and last destination and passes them to NavWorld, which keeps the
 * crowd. Enabling the component adds it there; disabling or destroying it removes it. A negative
 * m_CrowdIndex means the agent is on no mesh, and a destination is then only stored.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/nav/detail/NavWorld.h"

namespace engine {

using detail::NavWorld;

NavMeshAgent::~NavMeshAgent() {
    NavWorld::Remove(*this);
}

void NavMeshAgent::OnEnable() {
    NavWorld::Add(*this);
}

void NavMeshAgent::OnDisable() {
    NavWorld::Remove(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    // A non-finite target is refused before anything is stored, so the previous destination stays
    // in force.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
        return false;
    m_Destination = target;
    m_HasTarget = true;
    if (m_CrowdIndex < 0)
        return false;  // kept: the agent heads there once it joins a mesh
    return NavWorld::RequestTarget(*this, target);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // An inactive agent has been removed from NavWorld, so only its transform moves.
    if (!IsActiveAndEnabled()) {
        GetTransform().SetPosition(position);
        return false;
    }
    return NavWorld::Warp(*this, position);
}

bool NavMeshAgent::IsOnNavMesh() const {
    return m_CrowdIndex >= 0;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    m_IsStopped = stopped;
    NavWorld::PushParams(*this);
}

void NavMeshAgent::SetSpeed(float speed) {
    m_Speed = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
    NavWorld::PushParams(*this);
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    m_Acceleration = std::isfinite(acceleration) ? std::max(0.0f, acceleration) : 0.0f;
    NavWorld::PushParams(*this);
}

void NavMeshAgent::SetRadius(float radius) {
    // Finite values are held to at least 0.01, so -1 becomes 0.01; NaN or infinity gives 0.5.
    m_Radius = std::isfinite(radius) ? std::max(0.01f, radius) : 0.5f;
    NavWorld::PushParams(*this);
}

Vector3 NavMeshAgent::GetVelocity() const {
    return NavWorld::Velocity(*this);
}

float NavMeshAgent::GetRemainingDistance() const {
    return NavWorld::Remaining(*this);
}

}  // namespace engine
