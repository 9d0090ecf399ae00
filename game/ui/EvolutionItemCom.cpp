/*
 * Sets up one ladder item from its place among its siblings, then plays its reveal on request.
 * Init must come before Show, since it picks the pictures for the stage and decides whether the
 * silhouette covers them. A missing child is skipped, so an incomplete item shows only what it
 * has.
 */
#include "game/ui/EvolutionItemCom.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/ToolManager.h"
#include "game/runner/Player.h"
#include "game/ui/EvolutionPanel.h"
#include "game/ui/VFX.h"

namespace game {

void EvolutionItemCom::Awake() {
    engine::Transform& t = GetTransform();
    ShowIcons = engine::Ref<engine::Transform>(t.Find("ShowIcons"));
    BlackIcons = engine::Ref<engine::Transform>(t.Find("BlackIcons"));
    Num = t.FindComponent<engine::Text>("Image/Num");
}

void EvolutionItemCom::Init(bool isShow) {
    Index = GetTransform().GetSiblingIndex();
    if (ShowIcons)
        ToolManager::SetAllChildActiveState(*ShowIcons, false, {Index});
    if (BlackIcons) {
        ToolManager::SetAllChildActiveState(*BlackIcons, false, {Index});
        BlackIcons->GetGameObject().SetActive(!isShow);
    }
    // Stage i is reached at rank i, and its head shows from this number over the head: the
    // number the main panel's widget names as the next stage's while the rank is i - 1.
    if (Num && static_cast<size_t>(Index) < DataContral::Config.EvolutionaryLVs.size())
        Num->SetText(std::to_string(Player::GetStageTipNumber(Index)));
}

void EvolutionItemCom::Show() {
    StartCoroutine(IShow());
}

// The silhouette shrinks from 0 to 0.5 s and the picture grows from 0.4 to 0.9 s, so the two
// overlap for a tenth of a second and the item never looks empty.
engine::Routine EvolutionItemCom::IShow() {
    if (ShowIcons)
        ShowIcons->SetLocalScale(engine::Vector3(0.0f));
    if (BlackIcons)
        engine::DOScale(*BlackIcons, 0.0f, 0.5f).SetEase(engine::Ease::InBack);
    co_await engine::WaitForSeconds{0.4f};
    if (ShowIcons)
        engine::DOScale(*ShowIcons, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    auto* panel = GetGameObject().GetComponentInParent<EvolutionPanel>();
    // The pool may return nothing, and then the reveal simply goes without its burst.
    if (engine::Transform* burst = VFX::GetResources("Advanced", panel ? &panel->GetTransform() : nullptr))
        burst->SetPosition(GetTransform().GetPosition());
}

}  // namespace game
