/*
 * Keeps one walking routine per person, held in MoveEnumerator: Go replaces it, IEndAction waits
 * for the arrival, and the arrival action calls Go again with a new random point. A trigger
 * contact reports to FreePlayer and may turn the walk into a flight, which is the same Go aimed at
 * OldPos plus a tween that raises the speed. For carrying, DisableAgent ends the walk and
 * SetFollow lets Update place the person beside the carrier.
 */
#include "game/freeroam/AI.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTweens.h"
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
    // A crowd of one shirt colour reads as a pattern, not as people. Picked by identity rather than
    // from the shared random stream, so seeded runs keep their walks.
    static const engine::Color kShirts[] = {
        {0.23f, 0.51f, 0.96f, 1}, {0.94f, 0.27f, 0.27f, 1}, {0.13f, 0.77f, 0.37f, 1},
        {0.98f, 0.75f, 0.14f, 1}, {0.66f, 0.33f, 0.97f, 1}, {0.93f, 0.29f, 0.60f, 1},
        {0.08f, 0.72f, 0.65f, 1}, {0.98f, 0.45f, 0.09f, 1},
    };
    if (Model != nullptr) {
        if (engine::Transform* shirt = Model->Find("Torso/Shirt")) {
            if (auto* r = shirt->GetGameObject().GetComponent<engine::MeshRenderer>())
                r->SetColor(kShirts[GetGameObject().GetInstanceID() % 8]);
        }
    }
    // Until the first arrival, a flight leads back to the point where the person started.
    OldPos = GetTransform().GetPosition();
    if (AIMap::Inst)
        Go(AIMap::Inst->GetRandomPos());
}

void AI::Update() {
    if (!TargetTra)
        return;
    // Height is left alone; only x and z follow the carrier. Once TargetTra is empty, the person
    // stays where it was last put.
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
    // Two walks at once would both wait for their arrival and each start another, so the old one
    // is stopped first. On an inactive object the handle stays empty.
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

// Arrival is judged on the ground plane, so a height difference between the mesh and the
// destination cannot keep the walk going. With a radius of 0.5, offsets of 0.3 in x and 0.3 in z
// (about 0.42) count as arrived.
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
    // The flight tween goes first, or its next step would raise the speed above 0 again.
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
    // m_Dead is read again because the call to FreePlayer comes in between. Someone already faster
    // than 2.5 is fleeing, and a new contact does not restart the speed-up.
    if (!m_Dead && GetSpeed() <= kWalkSpeed)
        RunAway();
}

void AI::RunAway() {
    Go(OldPos);
    // Go leaves the tween alone, so an earlier flight's speed-up has to be ended here before a new
    // one begins.
    RunAwayTweener.Kill();
    // The getter keeps returning this 2.5, as the setter passes each step to SetSpeed instead of
    // storing it. With the default curve the speed is 3.75 after 1 s and 5 after 2 s.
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

// Sets the flag that makes OnTriggerEnter ignore later contacts, then plays the squash. The walk
// itself is ended elsewhere, by EndMove or DisableAgent.
void AI::Dead() {
    m_Dead = true;
    if (animator != nullptr)
        animator->SetBool("IsDead", true);
    if (Model != nullptr) {
        // Squeezed by the tentacle: flattened for an instant, then springing back.
        engine::KillTweens(*Model);
        Model->SetLocalScale(engine::Vector3(1.35f, 0.6f, 1.35f));
        engine::DOScale(*Model, engine::Vector3(1.0f), 0.3f).SetEase(engine::Ease::OutBack);
    }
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
    // The gap at this moment is kept for the whole ride: a person at x 5 with the carrier at x 4
    // gets an offset of 1, and stands at x 7 once the carrier reaches x 6.
    const Vector3 p = GetTransform().GetPosition();
    const Vector3 c = carrier->GetPosition();
    Offset = Vector3(p.x - c.x, 0.0f, p.z - c.z);
}

}  // namespace game
