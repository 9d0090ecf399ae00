/*
 * Bends a tentacle along a curve from its moving root to a tip that stays where the last bone
 * stood at Start. Awake gathers the bones and curve points, and Update rebuilds the curve each
 * frame while a tween grows Scale from 0 to 1.
 */
#include "game/freeroam/FreeTentacle.h"

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

// The stepping tentacle's arch: across by xz of the way, up by y of the height difference.
Vector3 Between(const Vector3& start, const Vector3& end, float xz, float y) {
    return {start.x + (end.x - start.x) * xz, start.y + (end.y - start.y) * y,
            start.z + (end.z - start.z) * xz};
}

}  // namespace

void FreeTentacle::Awake() {
    Transform& t = GetTransform();
    Bones.clear();
    Points.clear();
    if (Transform* bones = t.Find("Bones")) {
        // Counting from 1 leaves the first child out of the chain.
        for (int i = 1; i < bones->GetChildCount(); ++i)
            Bones.push_back(bones->GetChild(i));
    }
    if (Transform* points = t.Find("Points")) {
        for (Transform* p : points->GetChildren())
            Points.push_back(p);
    }
    if (Transform* model = t.Find("Model")) {
        if (auto* mesh = model->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>())
            Mat = mesh->GetMaterial();
    }
    m_Chain.Bind("FreeTentacle '" + GetGameObject().GetName() + "'", "bones", Points, Bones, bezier);
}

void FreeTentacle::Start() {
    if (Bones.empty())
        return;
    Tip = Bones.back()->GetPosition();
    Root = &GetTransform();
    Scale = 0.0f;
    m_ScaleTween.Kill();
    m_ScaleTween =
        engine::Tween::To([this] { return Scale; }, [this](float v) { Scale = v; }, 1.0f, kGrowTime)
            .SetTarget(this);
    // Poses the bones at scale 0 at once, so the full-size tentacle is not seen first. Tip and
    // Root must be set before this call.
    Update();
}

void FreeTentacle::Update() {
    if (IsStop || !Root || Bones.empty())
        return;
    const Vector3 h = Root->GetPosition();
    const Vector3 c = Tip;
    // With the root at height 4 and the tip at 0, the inner points stand at 5, 6 and 4: the
    // negative factors lift the arch above the root.
    const Vector3 p[5] = {h, Between(h, c, 0.3f, -0.25f), Between(h, c, 0.6f, -0.5f),
                          Between(h, c, 0.8f, 0.0f), c};
    m_Chain.PlacePoints(Points, p, bezier);
    m_Chain.LayBones(Bones, bezier, Scale);
}

void FreeTentacle::OnDisable() {
    m_ScaleTween.Kill();
    engine::KillTweens(this);
}

void FreeTentacle::OnDestroy() {
    // The tween's functions write through this object, so it must not outlive it.
    m_ScaleTween.Kill();
    engine::KillTweens(this);
}

}  // namespace game
