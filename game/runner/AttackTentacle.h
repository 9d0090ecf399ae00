// AttackTentacle: the free-roam monster's grabbing tentacle. It reaches out along a curve to a
// fleeing person, grabs it, and reels it back in to the monster.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/BezierCurve.h"
#include "engine/tween/Tween.h"
#include "game/runner/AttackTarget.h"
#include "game/runner/TentacleChain.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace game {

class AttackTentacle : public engine::Behaviour {
    POLYPOD_COMPONENT(AttackTentacle)
public:
    /// The five shaping points (children of "Points"), each with one child for its control point.
    std::vector<engine::Transform*> Points;
    /// The driven bones (children 1.. of "Bones").
    std::vector<engine::Transform*> Bones;
    engine::BezierCurve bezier{5};
    /// The person being attacked; empty when idle.
    engine::Ref<AttackTarget> CurrentTargetAI;
    /// Extension along the curve, 0 to 1.
    float Scale = 0.0f;
    engine::SkinnedMeshRenderer* MeshRenderer = nullptr;
    /// The base point.
    engine::Transform* Tra = nullptr;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Reaches ai over 0.5 s with a thickness for wide (0 to 1), then grabs it.
    void Attack(AttackTarget* ai, float wide);
    /// Uniform scale MinWide + clamp(value, 0, 1) * (MaxWide - MinWide), at once.
    void SetWide(float value);

    static constexpr float kReachTime = 0.5f;
    static constexpr float kReelTime = 0.25f;

private:
    engine::Vector3 GetCurrentPoint() const;
    void UpdatePos();
    void GetAI();
    void FinishAttack();
    void Retract();

    engine::Tween m_ScaleTween;
    TentacleChain m_Chain;
};

}  // namespace game
