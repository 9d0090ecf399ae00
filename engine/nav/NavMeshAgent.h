// NavMeshAgent: walks its object over the navigation mesh to a destination, among the other agents.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

/// While enabled the agent belongs to the crowd, which moves it once a frame after Update and writes
/// its transform; moving the transform yourself warps it. Disabled, it leaves the crowd and its
/// transform is free. An agent enabled before any mesh exists joins when one is built.
class NavMeshAgent final : public Behaviour {
    POLYPOD_COMPONENT(NavMeshAgent)
public:
    ~NavMeshAgent() override;

    /// Plans a path to the point on the mesh nearest to target; false when the agent is not on a mesh
    /// (the destination is kept and taken up when it joins one).
    bool SetDestination(const Vector3& target);
    const Vector3& GetDestination() const { return m_Destination; }
    bool HasPath() const { return m_HasTarget; }
    /// Puts the agent at the mesh point nearest to position; false when there is no mesh.
    bool Warp(const Vector3& position);
    /// Whether the agent is in the crowd (enabled, and a mesh exists).
    bool IsOnNavMesh() const;

    bool GetIsStopped() const { return m_IsStopped; }
    void SetIsStopped(bool stopped);
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    /// Degrees per second the object turns toward its walking direction.
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = degreesPerSecond; }
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    float GetStoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance) { m_StoppingDistance = std::max(0.0f, distance); }
    /// Units per second, as the crowd moved it last frame.
    Vector3 GetVelocity() const;
    /// Path length still to walk (0 when there is no destination).
    float GetRemainingDistance() const;

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Speed", m_Speed);
        v("Acceleration", m_Acceleration);
        v("AngularSpeed", m_AngularSpeed);
        v("Radius", m_Radius);
        v("Height", m_Height);
        v("StoppingDistance", m_StoppingDistance);
    }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorldAccess;
    float m_Speed = 3.5f;
    float m_Acceleration = 8.0f;
    float m_AngularSpeed = 120.0f;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    float m_StoppingDistance = 0.0f;
    // Runtime.
    bool m_IsStopped = false;
    bool m_HasTarget = false;
    Vector3 m_Destination{0.0f};
    int m_CrowdIndex = -1;
    uint32_t m_WrittenVersion = 0;
    bool m_OffMeshLogged = false;  // one log line per stray, not one a frame
};

}  // namespace engine
