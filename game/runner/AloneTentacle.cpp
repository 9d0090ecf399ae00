/*
 * Gathers its points and bones once in Awake, then every frame aims the points, reads the curve
 * from them and lays the bones along it. SetWide changes the thickness separately.
 */
#include "game/runner/AloneTentacle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace game {

using engine::Transform;
using engine::Vector3;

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
    m_Chain.Bind("AloneTentacle '" + GetGameObject().GetName() + "'", "bones", Points, Bones, bezier);
}

void AloneTentacle::Update() {
    if (Bones.empty())
        return;
    // Each point is turned before the curve is read, because turning it carries its child control
    // point along. The last point has no successor and keeps its rotation; writing k + 1 < size
    // keeps an empty list from wrapping around.
    for (size_t k = 0; k + 1 < Points.size(); ++k)
        Points[k]->LookAt(Points[k + 1]->GetPosition());
    TentacleChain::ReadCurve(Points, bezier);
    m_Chain.LayBones(Bones, bezier, 1.0f);
}

void AloneTentacle::SetWide(float wide) {
    const float side = wide * 1.1666666f;
    if (Collider != nullptr)
        Collider->SetSize(Vector3(side, side, 2.5f));
    if (Transform* tentacle = GetTransform().Find("Tentacle"))
        tentacle->SetLocalScale(Vector3(wide));
}

}  // namespace game
