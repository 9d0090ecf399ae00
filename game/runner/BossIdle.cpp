#include "game/runner/BossIdle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RagdollPuppet.h"

namespace game {

using engine::Vector3;

namespace {

constexpr const char* kBoneNames[] = {"Spine",      "Head",       "UpperArm.L",
                                      "LowerArm.L", "UpperArm.R", "LowerArm.R"};
// Where the arms meet the chest, across from the spine (puppet units).
constexpr float kShoulderX = 0.22f;
// The arms hang this far below the horizontal at rest, in degrees.
constexpr float kArmDrop = 68.0f;
constexpr float kBreathRate = 2.4f;  // radians per second

void Place(engine::Transform& t, const Vector3& pos, const engine::Quaternion& rot) {
    t.SetLocalPosition(pos);
    t.SetLocalRotation(rot);
}

}  // namespace

void BossIdle::Awake() {
    for (int i = 0; i < Count; ++i) {
        Rest& r = m_Bones[static_cast<size_t>(i)];
        r.tra = GetTransform().Find(kBoneNames[i]);
        if (r.tra) {
            r.pos = r.tra->GetLocalPosition();
            r.rot = r.tra->GetLocalRotation();
        }
    }
    m_Puppet = GetGameObject().GetComponent<engine::RagdollPuppet>();
}

void BossIdle::Update() {
    Pose(static_cast<float>(engine::Time::GetTime()));
}

void BossIdle::OnDestroy() {
    m_FlinchTween.Kill();
}

void BossIdle::Flinch() {
    m_FlinchTween.Kill();
    m_FlinchTween =
        engine::Tween::To([this] { return m_Flinch; }, [this](float v) { m_Flinch = v; }, 1.0f, 0.2f)
            .SetTarget(this)
            .OnComplete([this] {
                m_FlinchTween = engine::Tween::To([this] { return m_Flinch; },
                                                  [this](float v) { m_Flinch = v; }, 0.4f, 1.2f)
                                    .SetEase(engine::Ease::InOutQuad)
                                    .SetTarget(this);
            });
}

void BossIdle::Pose(float time) {
    // Once limp the bodies drive the bones; posing them would fight the fall.
    if (m_Puppet && m_Puppet->IsDead())
        return;
    const float breath = std::sin(time * kBreathRate);
    const float sway = std::sin(time * kBreathRate * 0.5f + 0.7f);
    const float f = m_Flinch;
    // Leaning back is along the puppet's -Z: its face looks down +Z.
    const Vector3 lean(0.0f, 0.012f * breath - 0.04f * f, -0.12f * f);
    if (Rest& s = m_Bones[Spine]; s.tra)
        Place(*s.tra, s.pos + lean * 0.6f, engine::Euler(-14.0f * f, 0.0f, 1.5f * sway) * s.rot);
    if (Rest& h = m_Bones[Head]; h.tra)
        Place(*h.tra, h.pos + lean, engine::Euler(-22.0f * f + 3.0f * breath, 4.0f * sway, 0.0f) * h.rot);
    // Braced arms come up a little and fold forward, across the body, as it recoils.
    const float drop = kArmDrop - 4.0f * breath - 45.0f * f;
    PoseArm(UpperArmL, LowerArmL, -1.0f, drop + 3.0f * sway, 18.0f + 70.0f * f);
    PoseArm(UpperArmR, LowerArmR, 1.0f, drop - 3.0f * sway, 18.0f + 70.0f * f);
}

void BossIdle::PoseArm(Bone upper, Bone lower, float side, float drop, float bend) {
    Rest& u = m_Bones[static_cast<size_t>(upper)];
    Rest& l = m_Bones[static_cast<size_t>(lower)];
    if (!u.tra || !l.tra)
        return;
    // The bones are siblings, so the elbow is carried by hand: turn the upper arm about the
    // shoulder, then the forearm about the elbow by the drop plus the bend (forward, toward +Z).
    const Vector3 shoulder(side * kShoulderX, u.pos.y, u.pos.z);
    const engine::Quaternion down = engine::AngleAxis(-side * drop, Vector3(0.0f, 0.0f, 1.0f));
    const Vector3 upperHalf = u.pos - shoulder;
    Place(*u.tra, shoulder + down * upperHalf, down * u.rot);
    const Vector3 elbow = shoulder + down * (upperHalf * 2.0f);
    const engine::Quaternion fore = engine::AngleAxis(-side * bend, Vector3(0.0f, 1.0f, 0.0f)) * down;
    const Vector3 lowerHalf = l.pos - (u.pos + upperHalf);
    Place(*l.tra, elbow + fore * lowerHalf, fore * l.rot);
}

}  // namespace game
