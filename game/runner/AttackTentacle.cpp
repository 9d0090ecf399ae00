/*
 * Performs a grab by animating Scale, the extension along a curve that Update rebuilds between the
 * base and the target while there is one. Attack extends it to 1 and hands over to GetAI, which
 * catches the person and reels it in, or calls Retract if the person has vanished. Both endings
 * report to the nearest AttackOwner among the ancestors, through FinishAttack or AbandonAttack.
 * The Scale tweens are tagged with the tentacle's own transform, so that disabling or destroying
 * it can end them.
 */
#include "game/runner/AttackTentacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/Const.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

// Climbs from t towards the root and returns the first match. AttackOwner is a plain interface,
// not a component type, so components are tried by dynamic_cast.
AttackOwner* FindOwner(Transform* t) {
    for (; t != nullptr; t = t->GetParent()) {
        for (const auto& c : t->GetGameObject().GetAllComponents()) {
            if (auto* owner = dynamic_cast<AttackOwner*>(c.get()))
                return owner;
        }
    }
    return nullptr;
}

}  // namespace

void AttackTentacle::Awake() {
    Tra = &GetTransform();
    Points.clear();
    Bones.clear();
    if (Transform* model = Tra->Find("Model"))
        MeshRenderer = model->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>();
    if (Transform* bones = Tra->Find("Bones")) {
        // Child 0 is left out of the driven chain. With fewer than two children the list stays
        // empty, which UpdatePos checks for.
        for (int i = 1; i < bones->GetChildCount(); ++i)
            Bones.push_back(bones->GetChild(i));
    }
    if (Transform* points = Tra->Find("Points")) {
        for (Transform* p : points->GetChildren())
            Points.push_back(p);
    }
    m_Chain.Bind("AttackTentacle '" + GetGameObject().GetName() + "'", "driven bones", Points, Bones, bezier);
}

void AttackTentacle::SetWide(float value) {
    const float w = Const::MinWide + engine::Clamp01(value) * (Const::MaxWide - Const::MinWide);
    GetTransform().SetLocalScale(Vector3(w));
}

Vector3 AttackTentacle::GetCurrentPoint() const {
    // Falling back to the base gives a lost target a reach of zero length instead of a null
    // access.
    return CurrentTargetAI ? CurrentTargetAI->GetTransform().GetPosition() : Tra->GetPosition();
}

void AttackTentacle::Attack(AttackTarget* ai, float wide) {
    CurrentTargetAI = ai;
    SetWide(wide);
    Scale = 0.0f;
    if (Points.size() == 5)
        m_Chain.LineUpPoints(Points, Tra->GetPosition(), GetCurrentPoint());
    // A tween left over from an earlier grab would compete for Scale and could call GetAI before
    // the new reach is complete.
    m_ScaleTween.Kill();
    engine::Ref<AttackTentacle> self(this);
    m_ScaleTween =
        engine::Tween::To([this] { return Scale; }, [this](float v) { Scale = v; }, 1.0f, kReachTime)
            .SetTarget(Tra)
            .OnComplete([self] {
                if (self)
                    self->GetAI();
            });
    // Poses the tentacle at Scale 0 right away instead of leaving the pose of its last use until
    // the next frame.
    Update();
}

void AttackTentacle::Update() {
    if (CurrentTargetAI)
        UpdatePos();
}

void AttackTentacle::UpdatePos() {
    if (Bones.empty())
        return;
    const Vector3 b = Tra->GetPosition();
    const Vector3 t = GetCurrentPoint();
    // Fractions of the way to the target, per axis. Height lags behind x and z, so the tentacle
    // runs out level before it rises: from the origin to (10, 4, 0), point 1 lies at (3, 0, 0) and
    // point 2 at (6, 2, 0).
    const Vector3 f[5] = {{0, 0, 0}, {0.3f, 0, 0.3f}, {0.6f, 0.5f, 0.6f}, {0.8f, 0.7f, 0.8f}, {1, 1, 1}};
    Vector3 p[5];
    for (int k = 0; k < 5; ++k)
        p[k] = b + (t - b) * f[k];
    m_Chain.PlacePoints(Points, p, bezier);
    m_Chain.LayBones(Bones, bezier, Scale);
}

void AttackTentacle::GetAI() {
    AttackTarget* ai = CurrentTargetAI.Get();
    if (ai == nullptr) {
        // The person was removed while the tentacle reached for it: nothing to reel in.
        Retract();
        return;
    }
    ai->EndMove();
    ai->Dead();
    // The agent must let go of the transform before SetFollow and the lift below start to move it.
    ai->DisableAgent();
    ai->SetFollow(Tra);
    engine::DOMoveY(ai->GetTransform(), 1.5f, 0.2f);
    engine::Ref<AttackTentacle> self(this);
    m_ScaleTween =
        engine::Tween::To([this] { return Scale; }, [this](float v) { Scale = v; }, 0.0f, kReelTime)
            .SetEase(engine::Ease::InQuad)
            .SetTarget(Tra)
            .OnUpdate([self] {
                if (!self || !self->CurrentTargetAI)
                    return;
                // Only the visible body rides on the tentacle's tip; the person's root follows
                // Tra, and GetCurrentPoint keeps reading that root.
                if (Transform* model = self->CurrentTargetAI->GetModel())
                    model->SetPosition(self->bezier.Evaluate(self->Scale));
            })
            .OnComplete([self] {
                if (self)
                    self->FinishAttack();
            });
}

void AttackTentacle::FinishAttack() {
    // The person may have been removed during the reel; the owner is told either way.
    if (AttackTarget* ai = CurrentTargetAI.Get()) {
        ai->GetGameObject().SetActive(false);
        engine::Destroy(&ai->GetGameObject());
    }
    // Cleared before the owner is called, so a new attack started from that call would keep its
    // target.
    CurrentTargetAI.Reset();
    if (AttackOwner* owner = FindOwner(Tra->GetParent()))
        owner->FinishAttack();
}

void AttackTentacle::Retract() {
    engine::Ref<AttackTentacle> self(this);
    m_ScaleTween =
        engine::Tween::To([this] { return Scale; }, [this](float v) { Scale = v; }, 0.0f, kReelTime)
            .SetEase(engine::Ease::InQuad)
            .SetTarget(Tra)
            .OnComplete([self] {
                if (!self)
                    return;
                // No catch to count, but the owner must be free to attack again.
                self->GetGameObject().SetActive(false);
                if (AttackOwner* owner = FindOwner(self->Tra->GetParent()))
                    owner->AbandonAttack();
            });
}

void AttackTentacle::OnDisable() {
    // Finds the Scale tweens by their target, so a reach or reel in progress ends when the object
    // is switched off.
    engine::KillTweens(GetTransform());
}

void AttackTentacle::OnDestroy() {
    engine::KillTweens(GetTransform());
    m_ScaleTween.Kill();
}

}  // namespace game
