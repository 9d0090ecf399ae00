// AI: one person of the free-roam crowd. It wanders between random points of the crowd's spawn
// areas on the navigation mesh, runs back to the last point it reached when the monster comes
// close, and once caught follows the tentacle that carries it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Tween.h"
#include "game/runner/AttackTarget.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace game {

class AI : public AttackTarget {
    POLYPOD_COMPONENT(AI)
public:
    engine::NavMeshAgent* m_Agent = nullptr;
    engine::RoutineHandle MoveEnumerator{};
    engine::Transform* Model = nullptr;
    engine::Animator* animator = nullptr;
    engine::Vector3 OldPos{0.0f};
    /// Shape of the flight's speed-up: slow start, slow end.
    engine::AnimationCurve RunAwayCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Tween RunAwayTweener;
    engine::Vector3 Offset{0.0f};
    engine::Ref<engine::Transform> TargetTra;

    static constexpr float kWalkSpeed = 2.5f;
    static constexpr float kFleeSpeed = 5.0f;
    static constexpr float kArriveRadius = 0.5f;

    void Visit(engine::FieldVisitor& v) override {
        Behaviour::Visit(v);
        v("RunAwayCurve", RunAwayCurve);
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Go(engine::Vector3 destination);
    engine::Routine IEndAction(engine::Vector3 destination, std::function<void()> action, float radius);
    void StartMove();
    void EndMove() override;
    void RunAway();
    void Dead() override;
    void DisableAgent() override;
    void SetFollow(engine::Transform* carrier) override;
    engine::Transform* GetModel() override { return Model != nullptr ? Model : &GetTransform(); }

    bool IsDead() const { return m_Dead; }
    /// The agent's speed now (0 when it has none).
    float GetSpeed() const;

private:
    void SetSpeed(float speed);
    bool m_Dead = false;
};

}  // namespace game
