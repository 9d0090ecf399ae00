#include "game/runner/Plane.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/Const.h"

namespace game {

void Plane::Awake() {
    engine::Transform* cube = GetTransform().Find("Cube");
    engine::Transform* inner = GetTransform().Find("Cube/Cube");
    Renderer = inner != nullptr ? inner->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (cube == nullptr || Renderer == nullptr) {
        engine::Log::Error("Plane on '" + GetGameObject().GetName() + "' has no renderer at Cube/Cube");
        return;
    }
    // The renderer's own texture scale, so planes of different lengths do not share one.
    const float length = GetTransform().GetLocalScale().z * cube->GetLocalScale().z;
    Renderer->SetTextureScale(engine::Vector2(1.0f, -length / Const::PlaneArrow));
}

}  // namespace game
