/*
 * Shows a gate's value, optionally slides the gate across the track, and swaps it for effects when
 * it is taken. Start sets the label and the motion; Hide switches the gate off, then borrows a
 * burst and a number popup from the pool.
 */
#include "game/runner/Door.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TransformTweens.h"
#include "game/foundation/GameServices.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"

namespace game {

namespace {

const engine::Color kGainColor(0.55f, 1.0f, 0.6f, 1.0f);
const engine::Color kLossColor(1.0f, 0.42f, 0.42f, 1.0f);
// Above the count plate (which sits 1.2 over the head, its text 0.55 higher).
const engine::Vector3 kTipOverHead(0.0f, 2.6f, 0.3f);

}  // namespace

std::string Door::GetLabel(float value) {
    return FormatAmount(value);
}

void Door::Start() {
    if (IsMove) {
        engine::Transform& t = GetTransform();
        engine::Vector3 p = t.GetPosition();
        // Begins at one end of the path, so the yoyo covers the full 3.52 units, each crossing
        // lasting MoveTime.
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
    // The slide loops endlessly and would never finish by itself.
    engine::KillTweens(GetTransform());
}

void Door::Hide() {
    TriggerItem::Hide();
    GetGameObject().SetActive(false);
    if (engine::Transform* effect = GameServices::Pool().GetResources("Door", nullptr))
        effect->SetPosition(GetTransform().GetPosition() + engine::Vec3::Up());
    // The gate's number pops up over the monster that took it, so the change reads where the eye is.
    engine::Transform* head = nullptr;
    if (GameContral::Inst && GameContral::Inst->player != nullptr)
        head = GameContral::Inst->player->Head;
    if (engine::Transform* tip = GameServices::Pool().GetResources("GateTip", head)) {
        // Under the head the offset is local to it. With no head the tip has no parent, so its
        // local position is a world position and the gate's own place is used.
        tip->SetLocalPosition(head != nullptr ? kTipOverHead
                                              : GetTransform().GetPosition() + engine::Vec3::Up() * 2.2f);
        if (engine::Transform* text = tip->Find("Tip/Text")) {
            if (auto* mesh = text->GetGameObject().GetComponent<engine::TextMesh>()) {
                mesh->SetText(GetLabel(Value));
                // A value of exactly zero gets the loss colour.
                mesh->SetColor(Value > 0.0f ? kGainColor : kLossColor);
            }
        }
    }
}

}  // namespace game
