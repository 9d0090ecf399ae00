#include "game/runner/AloneTentacle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"

namespace game {

using engine::Transform;
using engine::Vector3;

namespace {

void PlaceAimed(Transform& t, const Vector3& p, const Vector3& next) {
    const Vector3 d = next - p;
    if (engine::Dot(d, d) > 1e-10f)
        t.SetPositionAndRotation(p, engine::LookRotation(d));
    else
        t.SetPosition(p);
}

}  // namespace

void AloneTentacle::Awake() {
    Points.clear();
    Bones.clear();
    if (Transform* points = GetTransform().Find("Points")) {
        for (Transform* p : points->GetChildren())
            Points.push_back(p);
    }
    if (Transform* bones = GetTransform().Find("Tentacle/Bones")) {
        for (Transform* b : bones->GetChildren())
            Bones.push_back(b);
    }
    Collider = GetGameObject().GetComponent<engine::BoxCollider>();
    bool wellFormed = Points.size() == 5 && Bones.size() >= 2;
    for (Transform* p : Points)
        wellFormed = wellFormed && p->GetChildCount() > 0;
    if (!wellFormed) {
        engine::Log::Error("AloneTentacle '" + GetGameObject().GetName() +
                           "' needs 5 shaping points with a child each and at least 2 bones");
        Points.clear();
        Bones.clear();
        return;
    }
    for (int k = 0; k < 5; ++k)
        bezier[k] = Points[static_cast<size_t>(k)]->GetChild(0)->GetPosition();
    m_BonePositions.resize(Bones.size());
}

void AloneTentacle::Update() {
    if (Bones.empty())
        return;
    for (size_t k = 0; k + 1 < Points.size(); ++k)
        Points[k]->LookAt(Points[k + 1]->GetPosition());
    for (int k = 0; k < 5; ++k)
        bezier[k] = Points[static_cast<size_t>(k)]->GetChild(0)->GetPosition();
    const size_t n = Bones.size();
    for (size_t i = 0; i < n; ++i)
        m_BonePositions[i] = bezier.Evaluate(static_cast<float>(i) / static_cast<float>(n - 1));
    for (size_t i = 0; i + 1 < n; ++i)
        PlaceAimed(*Bones[i], m_BonePositions[i], m_BonePositions[i + 1]);
    Bones[n - 1]->SetPosition(m_BonePositions[n - 1]);
}

void AloneTentacle::SetWide(float wide) {
    const float side = wide * 1.1666666f;
    if (Collider != nullptr)
        Collider->SetSize(Vector3(side, side, 2.5f));
    if (Transform* tentacle = GetTransform().Find("Tentacle"))
        tentacle->SetLocalScale(Vector3(wide));
}

}  // namespace game
