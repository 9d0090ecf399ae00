/*
 * Lays the bones of a skinned tube along a Bezier curve whose control points are the world
 * positions of an animated chain. Awake gathers both sets of transforms and has to run before
 * Creat, which tweens Scale from 0 to 1 and calls Attack on completion. Once Creat has set
 * IsReadey, LateUpdate samples the chain again and spreads the bones over the part of the curve
 * that Scale has reached.
 */
#include "game/runner/WhipTentacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/foundation/GameSounds.h"

namespace game {

using engine::Transform;
using engine::Vector3;

void WhipTentacle::Awake() {
    Tra = &GetTransform();
    Bones.clear();
    Points.clear();
    if (Transform* bones = Tra->Find("Tentacl_UV/Bones")) {
        for (int i = 1; i < bones->GetChildCount(); ++i)
            Bones.push_back(bones->GetChild(i));
    }
    Transform* link = Tra->Find("Tentacl_Bone");
    // Stops early at a link without children; the count check below then catches the short chain.
    for (int k = 0; k < kChainLength && link != nullptr && link->GetChildCount() > 0; ++k) {
        link = link->GetChild(0);
        Points.push_back(link);
    }
    // Two bones are the least UpdatePos can work with, since it divides by the bone count less
    // one.
    if (static_cast<int>(Points.size()) != kChainLength || Bones.size() < 2) {
        engine::Log::Error("WhipTentacle '" + GetGameObject().GetName() +
                           "' needs a 17-link chain under Tentacl_Bone and at least 2 bones under "
                           "Tentacl_UV/Bones");
        // Empty Bones is what UpdatePos tests, so a badly built whip logs here and is never
        // shaped.
        Points.clear();
        Bones.clear();
        return;
    }
    for (int k = 0; k < kChainLength; ++k) {
        PointPos[static_cast<size_t>(k)] = Points[static_cast<size_t>(k)]->GetPosition();
        bezier[k] = PointPos[static_cast<size_t>(k)];
    }
    // UpdatePos writes this buffer by index, so its size must stay equal to that of Bones.
    m_BonePositions.resize(Bones.size());
}

void WhipTentacle::SetWide(float value) {
    if (Transform* uv = GetTransform().Find("Tentacl_UV"))
        uv->SetLocalScale(Vector3(value));
}

void WhipTentacle::Creat(float wide, const std::string& mat) {
    SetWide(wide);
    if (Transform* model = GetTransform().Find("Tentacl_UV/Model")) {
        if (auto* mesh = model->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>())
            mesh->SetMaterial(mat);
    }
    IsReadey = true;
    GameSounds::Play(GameSounds::WhipGrow);
    Scale = 0.0f;
    m_ScaleTween.Kill();
    // The completion tests this Ref before it strikes, while the getter and setter hold a bare
    // this and depend on OnDestroy killing the tween.
    engine::Ref<WhipTentacle> self(this);
    m_ScaleTween =
        engine::Tween::To([this] { return Scale; }, [this](float v) { Scale = v; }, 1.0f, kGrowTime)
            .SetTarget(Tra)
            .OnComplete([self] {
                if (self)
                    self->Attack();
            });
    // Gathers the bones at the root now, so the tube does not show at its old length before the
    // next LateUpdate.
    UpdatePos();
}

void WhipTentacle::Attack() {
    GameSounds::Play(GameSounds::WhipStrike);
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>())
        animator->SetBool("IsAttack", true);
}

void WhipTentacle::LateUpdate() {
    if (IsReadey)
        UpdatePos();
}

void WhipTentacle::UpdatePos() {
    if (Bones.empty())
        return;
    for (int k = 0; k < kChainLength; ++k) {
        PointPos[static_cast<size_t>(k)] = Points[static_cast<size_t>(k)]->GetPosition();
        bezier[k] = PointPos[static_cast<size_t>(k)];
    }
    const size_t n = Bones.size();
    // n bones have n - 1 gaps: with 5 bones and Scale 0.5 the step is 0.125, and the bones sit at
    // 0, 0.125, 0.25, 0.375 and 0.5.
    const float step = Scale / static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i)
        m_BonePositions[i] = bezier.Evaluate(step * static_cast<float>(i));
    // The chain bends about the whip's own X axis and often stands upright, where the world's up
    // would spin the tube's rings; an up square to the bend keeps them steady.
    const Vector3 right = Tra->GetRight();
    for (size_t i = 0; i < n; ++i) {
        Transform& bone = *Bones[i];
        // The last bone has no next one to aim at, so it gets a position and keeps its rotation.
        if (i + 1 < n) {
            const Vector3 d = m_BonePositions[i + 1] - m_BonePositions[i];
            // Bones bunched at the root (Scale 0) keep their last heading.
            if (engine::Dot(d, d) > 1e-10f) {
                bone.SetPositionAndRotation(m_BonePositions[i],
                                            engine::LookRotation(d, engine::Cross(d, right)));
                continue;
            }
        }
        bone.SetPosition(m_BonePositions[i]);
    }
}

void WhipTentacle::OnDisable() {
    // The growth tween has this transform as its target, which is how it is reached here when the
    // whip is disabled half grown.
    engine::KillTweens(GetTransform());
}

void WhipTentacle::OnDestroy() {
    engine::KillTweens(GetTransform());
    m_ScaleTween.Kill();
}

}  // namespace game
