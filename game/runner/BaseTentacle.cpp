/*
 * Runs a tentacle from planting to its return to the pool. Awake collects the bones and shaping
 * points, Init plants the tip and starts the growth, and Update lays the chain again and checks
 * how far the foot has drifted. Scale links the parts: the grow and shrink tweens write it and
 * UpdatePos hands it to the chain, so Update has to keep running during the retreat. CurrentHead
 * is the on switch, since Update does nothing without it. Thickness is separate and lives in the
 * transform's local scale.
 */
#include "game/runner/BaseTentacle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "game/data/Const.h"
#include "game/foundation/GameServices.h"
#include "game/runner/FootPoint.h"
#include "game/runner/Player.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kGrowTime = 0.25f;

}  // namespace

void BaseTentacle::Awake() {
    Bones.clear();
    Points.clear();
    if (Transform* bones = GetTransform().Find("Bones")) {
        // Starts at 1 because the first child is not a driven bone.
        for (int i = 1; i < bones->GetChildCount(); ++i)
            Bones.push_back(bones->GetChild(i));
    }
    if (Transform* points = GetTransform().Find("Points")) {
        for (Transform* p : points->GetChildren())
            Points.push_back(p);
    }
    if (Transform* model = GetTransform().Find("Model"))
        MeshRenderer = model->GetGameObject().GetComponent<engine::SkinnedMeshRenderer>();
    if (MeshRenderer != nullptr)
        InitMat = MeshRenderer->GetMaterial();
    m_Chain.Bind("BaseTentacle '" + GetGameObject().GetName() + "'", "driven bones", Points, Bones, bezier);
}

void BaseTentacle::Init(Transform* head, Transform* parent, int index, FootPoint* endPoint, Vector3 InitPos) {
    CurrentHead = head;
    Parent = parent;
    EndPoint = endPoint;
    CurrentIndex = index;
    // Compares the squared length, so anything shorter than about 0.00001 counts as zero; a point
    // at the world origin therefore cannot be requested explicitly.
    if (engine::Dot(InitPos, InitPos) < 9.9999994e-11f && endPoint != nullptr)
        InitPos = endPoint->GetPlanePos();
    CurrentPoint = InitPos;
    Scale = 0.0f;
    IsConnect = true;
    if (head != nullptr && Points.size() == 5)
        m_Chain.LineUpPoints(Points, head->GetPosition(), CurrentPoint);
    m_ScaleTween.Kill();
    m_ScaleTween =
        engine::Tween::To([this] { return Scale; }, [this](float v) { Scale = v; }, 1.0f, kGrowTime)
            .SetTarget(this);
    // Lays the chain now, so a reused tentacle does not keep its previous pose until the next
    // frame.
    Update();
}

void BaseTentacle::Update() {
    if (!CurrentHead)
        return;
    UpdatePos();
    // TakeBack clears IsConnect, which stops a retracting tentacle from asking for a replacement
    // again on each frame.
    if (IsConnect && EndPoint) {
        const Vector3 foot = EndPoint->GetPos();
        const float dx = CurrentPoint.x - foot.x;
        const float dz = CurrentPoint.z - foot.z;
        if (std::sqrt(dx * dx + dz * dz) > EndPoint->MaxDistance * Const::PlayerScale)
            TakeBack(true);
    }
}

void BaseTentacle::UpdatePos() {
    if (Bones.empty())
        return;
    const Vector3 h = CurrentHead->GetPosition();
    const Vector3 c = CurrentPoint;
    // The negative y factors lift the curve above the head. With the head at (0, 4, 0) and the
    // plant at (10, 0, 0), the middle points are (3, 5, 0), (6, 6, 0) and (8, 4, 0).
    const Vector3 p[5] = {h, GetV3(h, c, 0.3f, -0.25f), GetV3(h, c, 0.6f, -0.5f), GetV3(h, c, 0.8f, 0.0f), c};
    // The turns only need p: worked out first, they overlap the root's move.
    m_Chain.AimPoints(p);
    // The shaping points hang below this transform, so the root moves first; moving it afterwards
    // would drag the placed points along.
    GetTransform().SetPosition(h);
    m_Chain.PlaceAimedPoints(Points, p, bezier);
    m_Chain.LayBones(Bones, bezier, Scale);
}

Vector3 BaseTentacle::GetV3(const Vector3& start, const Vector3& end, float xz, float y) {
    const float t = engine::Clamp01(xz);
    return {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * y,
            start.z + (end.z - start.z) * t};
}

int BaseTentacle::TakeBack(bool needRefresh) {
    if (needRefresh && Parent) {
        engine::GameObject& owner = Parent->GetGameObject();
        TentacleOwner* body = owner.GetComponent<Player>();
        if (body == nullptr)
            body = owner.GetComponent<TentacleOwner>();
        if (body != nullptr)
            body->ReleaseTentacle(this, CurrentIndex, EndPoint.Get());
    }
    IsConnect = false;
    // A tentacle let go while still growing retracts from where it got to.
    m_ScaleTween.Kill();
    // The completion can outlive the component, so it goes through a Ref that it tests before use.
    engine::Ref<BaseTentacle> self(this);
    m_ScaleTween =
        engine::Tween::To([this] { return Scale; }, [this](float v) { Scale = v; }, 0.0f, kGrowTime)
            .SetTarget(this)
            .OnComplete([self] {
                if (!self)
                    return;
                // With the head cleared, Update stays idle until the next Init. The material is
                // put back before the pool takes the object.
                self->CurrentHead.Reset();
                if (self->MeshRenderer != nullptr)
                    self->MeshRenderer->SetMaterial(self->InitMat);
                GameServices::Pool().RemoveResources(self->GetTransform());
            });
    return 0;
}

float BaseTentacle::GetWideScale(float value) {
    return Const::MinWide + engine::Clamp01(value) * (Const::MaxWide - Const::MinWide);
}

void BaseTentacle::SetWide(float value, bool isCreat) {
    const float w = GetWideScale(value);
    if (isCreat) {
        GetTransform().SetLocalScale(Vector3(w));
        OldWide = value;
        return;
    }
    engine::CompleteTweens(GetTransform());
    if (value >= OldWide)
        ScaleLeg(w * Const::WideAdd, {w * Const::WideAdd2, w});
    else
        ScaleLeg(w * Const::WideLess, {w * Const::WideLess2, w});
}

// Plays one scale step, then calls itself with the remaining ones until rest is empty. SetWide
// passes three steps in total, which take 3 * 0.33 = 0.99 of ChangeWideTime.
void BaseTentacle::ScaleLeg(float to, std::vector<float> rest) {
    Transform& t = GetTransform();
    engine::Ref<Transform> target(&t);
    engine::DOScale(t, to, Const::ChangeWideTime * 0.33f).OnComplete([this, target, rest] {
        if (!target || rest.empty())
            return;
        engine::CompleteTweens(*target);
        ScaleLeg(rest.front(), std::vector<float>(rest.begin() + 1, rest.end()));
    });
}

void BaseTentacle::OnDisable() {
    engine::KillTweens(GetTransform());
}

void BaseTentacle::OnDestroy() {
    engine::KillTweens(GetTransform());
    // The tween's getter and setter use this directly, so it must not run past the component's
    // life.
    m_ScaleTween.Kill();
}

}  // namespace game
