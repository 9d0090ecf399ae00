/*
 * Places a moving item at x = 2, waits out its delay, then sweeps it between 2 and -2 with an
 * endless linear tween. That tween is bound to the transform, so disabling or destroying the item
 * kills it. Hiding the item deactivates it and leaves a pooled effect where it stood.
 */
#include "game/runner/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TransformTweens.h"
#include "game/foundation/GameServices.h"
#include "game/foundation/ToolManager.h"

namespace game {

void Item::Start() {
    TriggerItem::Start();
    if (!IsMove)
        return;
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.GetPosition();
    p.x = kSwingX;
    t.SetPosition(p);
    engine::Ref<Item> self(this);
    auto begin = [self] {
        // The item may have been passed (and hidden) while it waited.
        if (self && self->GetGameObject().IsActiveInHierarchy())
            self->StartSwing();
    };
    // The wait runs on the ToolManager and can outlast the item, hence the Ref test in begin;
    // without a manager the swing starts at once.
    if (ToolManager* tools = ToolManager::inst())
        tools->StartCoroutine(ToolManager::IDoAction(Delayed, begin));
    else
        begin();
}

void Item::StartSwing() {
    engine::DOMoveX(GetTransform(), -kSwingX, MoveTime)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void Item::OnDisable() {
    engine::KillTweens(GetTransform());
}

void Item::OnDestroy() {
    engine::KillTweens(GetTransform());
}

void Item::Hide() {
    TriggerItem::Hide();
    GetGameObject().SetActive(false);
    if (EffectName.empty())
        return;
    if (engine::Transform* effect = GameServices::Pool().GetResources(EffectName, nullptr))
        effect->SetPosition(GetTransform().GetPosition());
}

}  // namespace game
