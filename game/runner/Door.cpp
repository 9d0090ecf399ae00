#include "game/runner/Door.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"
#include "game/foundation/GameServices.h"

namespace game {

std::string Door::GetLabel(float value) {
    return FormatAmount(value);
}

void Door::Start() {
    if (IsMove) {
        engine::Transform& t = GetTransform();
        engine::Vector3 p = t.GetPosition();
        p.x = 1.76f;
        t.SetPosition(p);
        engine::DOMoveX(t, -1.76f, MoveTime)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    if (engine::Transform* num = GetTransform().Find("Num")) {
        if (auto* text = num->GetGameObject().GetComponent<engine::TextMesh>())
            text->SetText(GetLabel(Value));
    }
}

void Door::OnDisable() {
    engine::KillTweens(GetTransform());
}

void Door::Hide() {
    TriggerItem::Hide();
    GetGameObject().SetActive(false);
    if (engine::Transform* effect = GameServices::Pool().GetResources("Door", nullptr))
        effect->SetPosition(GetTransform().GetPosition() + engine::Vec3::Up());
}

}  // namespace game
