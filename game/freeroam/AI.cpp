#include "game/freeroam/AI.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/freeroam/AIMap.h"
#include "game/freeroam/FreePlayer.h"

namespace game {

using engine::Vector3;

void AI::Awake() {
    m_Agent = GetComponent<engine::NavMeshAgent>();
    Model = GetTransform().Find("Model");
    if (Model != nullptr)
        animator = Model->GetGameObject().GetComponent<engine::Animator>();
    Offset = Vector3(0.0f);
}

void AI::Start() {
    OldPos = GetTransform().GetPosition();
    if (AIMap::Inst)
        Go(AIMap::Inst->GetRandomPos());
}

void AI::Update() {
    if (!TargetTra)
        return;
    const Vector3 c = TargetTra->GetPosition();
    Vector3 p = GetTransform().GetPosition();
    p.x = c.x + Offset.x;
    p.z = c.z + Offset.z;
    GetTransform().SetPosition(p);
}

void AI::OnDestroy() {
    RunAwayTweener.Kill();
}

void AI::Go(Vector3 destination) {
    if (MoveEnumerator)
        StopCoroutine(MoveEnumerator);
    MoveEnumerator = {};
    if (!IsActiveAndEnabled())
        return;
    engine::Ref<AI> self(this);
    MoveEnumerator = StartCoroutine(IEndAction(
        destination,
        [self] {
            if (self && AIMap::Inst)
                self->Go(AIMap::Inst->GetRandomPos());
        },
        kArriveRadius));
}

engine::Routine AI::IEndAction(Vector3 destination, std::function<void()> action, float radius) {
    StartMove();
    if (m_Agent != nullptr && m_Agent->IsEnabled())
        m_Agent->SetDestination(destination);
    for (;;) {
        const Vector3 p = GetTransform().GetPosition();
        const float dx = p.x - destination.x;
        const float dz = p.z - destination.z;
        if (std::sqrt(dx * dx + dz * dz) <= radius)
            break;
        co_await engine::NextFrame{};
    }
    EndMove();
    // The arrival action starts the next walk, which replaces this routine: OldPos is set first.
    OldPos = destination;
    if (action)
        action();
}

float AI::GetSpeed() const {
    return m_Agent != nullptr ? m_Agent->GetSpeed() : 0.0f;
}

void AI::SetSpeed(float speed) {
    if (m_Agent != nullptr && m_Agent->IsEnabled())
        m_Agent->SetSpeed(speed);
    if (animator != nullptr)
        animator->SetFloat("Speed", speed);
}

void AI::StartMove() {
    if (m_Agent != nullptr && m_Agent->IsEnabled()) {
        m_Agent->SetIsStopped(false);
        m_Agent->SetSpeed(kWalkSpeed);
    }
    if (animator != nullptr)
        animator->SetFloat("Speed", kWalkSpeed);
}

void AI::EndMove() {
    RunAwayTweener.Kill();
    if (m_Agent != nullptr && m_Agent->IsEnabled()) {
        m_Agent->SetIsStopped(true);
        m_Agent->SetSpeed(0.0f);
    }
    if (animator != nullptr)
        animator->SetFloat("Speed", 0.0f);
}

void AI::OnTriggerEnter(engine::Collider& other) {
    if (m_Dead)
        return;
    engine::Log::Info(other.GetGameObject().GetName());
    if (FreePlayer::Inst)
        FreePlayer::Inst->EnterAttackRange(this);
    if (!m_Dead && GetSpeed() <= kWalkSpeed)
        RunAway();
}

void AI::RunAway() {
    Go(OldPos);
    RunAwayTweener.Kill();
    float value = kWalkSpeed;
    engine::Ref<AI> self(this);
    RunAwayTweener = engine::Tween::To([value]() mutable { return value; },
                                       [self](float v) {
                                           if (self)
                                               self->SetSpeed(v);
                                       },
                                       kFleeSpeed, 2.0f)
                         .SetEase(RunAwayCurve)
                         .SetTarget(this);
}

void AI::Dead() {
    m_Dead = true;
    if (animator != nullptr)
        animator->SetBool("IsDead", true);
}

void AI::DisableAgent() {
    if (MoveEnumerator)
        StopCoroutine(MoveEnumerator);
    MoveEnumerator = {};
    if (m_Agent != nullptr)
        m_Agent->SetEnabled(false);
}

void AI::SetFollow(engine::Transform* carrier) {
    TargetTra = carrier;
    if (carrier == nullptr)
        return;
    const Vector3 p = GetTransform().GetPosition();
    const Vector3 c = carrier->GetPosition();
    Offset = Vector3(p.x - c.x, 0.0f, p.z - c.z);
}

}  // namespace game
