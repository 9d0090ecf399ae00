// BossIdle: keeps the boss alive while it waits at the end of the track. Its bones would otherwise
// hold the standing pose of the ragdoll (arms straight out); this breathes, lets the arms hang and
// sway, and on Flinch throws the upper body back with the arms raised, until the puppet goes limp.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class RagdollPuppet;
class Transform;
}  // namespace engine

namespace game {

class BossIdle : public engine::Behaviour {
    POLYPOD_COMPONENT(BossIdle)
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// The recoil as the whip grows: back in 0.2 s, then slowly forward again over the rest of
    /// the wait, so the boss is still braced when the strike lands.
    void Flinch();
    /// 0 at rest, 1 fully recoiled.
    float GetFlinch() const { return m_Flinch; }

    /// Lets the pose run on an explicit clock (tests); the idle otherwise reads scaled game time.
    void Pose(float time);

private:
    enum Bone { Spine, Head, UpperArmL, LowerArmL, UpperArmR, LowerArmR, Count };
    struct Rest {
        engine::Ref<engine::Transform> tra;
        engine::Vector3 pos{0.0f};
        engine::Quaternion rot;
    };
    void PoseArm(Bone upper, Bone lower, float side, float drop, float bend);

    std::array<Rest, Count> m_Bones;
    engine::Ref<engine::RagdollPuppet> m_Puppet;
    float m_Flinch = 0.0f;
    engine::Tween m_FlinchTween;
};

}  // namespace game
