// RagdollPuppet: a humanoid of rigid bodies and joints that follows its animated bones until SetDead(),
// then goes limp under gravity while its root can still be moved (the limp body is carried along).
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {

/// The bones are looked up below the puppet's object by name: "Pelvis", "Spine", "Head",
/// "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R",
/// "LowerLeg.R". Missing bones are created as children in a standing pose of the given Height
/// (the puppet's origin is between its feet). The bodies collide with solid colliders by the layer
/// matrix, on the puppet object's layer.
class RagdollPuppet final : public Behaviour {
    POLYPOD_COMPONENT(RagdollPuppet)
public:
    RagdollPuppet();
    ~RagdollPuppet() override;

    /// Goes limp: the bodies fall under gravity and the bones follow them. Calling it again does nothing.
    void SetDead();
    bool IsDead() const { return m_Dead; }
    /// Standing height in metres (feet to top of head) for the body sizes.
    float GetHeight() const { return m_Height; }
    /// Total mass in kilograms, shared among the parts.
    float GetMass() const { return m_Mass; }

    void Visit(FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("Height", m_Height);
        v("Mass", m_Mass);
    }
    void OnEnable() override;
    void OnDisable() override;

    struct Impl;

private:
    float m_Height = 1.8f;
    float m_Mass = 60.0f;
    bool m_Dead = false;
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
