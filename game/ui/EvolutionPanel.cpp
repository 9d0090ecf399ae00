/*
 * Opens the evolution ladder, either to look at or to reveal a newly reached stage. Init reads the
 * rank and collects the stage items, then passes InitUI to ToolManager, which draws the items. For
 * a reveal, InitUI also brings the new stage into view, by scrolling or after a short wait, and
 * ShowNewStage then plays its sound and animation. Each delayed step holds a Ref, because the
 * panel can be closed before the step runs.
 */
#include "game/ui/EvolutionPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ToolManager.h"
#include "game/ui/EvolutionItemCom.h"
#include "game/ui/UIRoot.h"

namespace game {

void EvolutionPanel::Open(bool isUnlock) {
    if (!UIRoot::Inst)
        return;
    if (EvolutionPanel* panel = UIRoot::Inst->Add<EvolutionPanel>())
        panel->Init(isUnlock);
}

void EvolutionPanel::Awake() {
    engine::Transform& t = GetTransform();
    RootTra = t.FindComponent<engine::RectTransform>("Root");
    CloseBtn = t.FindComponent<engine::Button>("Root/Close");
    NameTxt = t.FindComponent<engine::Text>("Root/Name");
    ViewportImg = t.FindComponent<engine::Image>("Root/Scroll View/Viewport");
    ContentTra = t.FindComponent<engine::RectTransform>("Root/Scroll View/Viewport/Content");
    ShowIconsImg =
        t.FindComponent<engine::Image>("Root/Scroll View/Viewport/Content/EvolutionItem/ShowIcons");
    NumTxt = t.FindComponent<engine::Text>("Root/Scroll View/Viewport/Content/EvolutionItem/Image/Num");
    scrollRect = t.FindComponent<engine::ScrollRect>("Root/Scroll View");
}

void EvolutionPanel::Init(bool isUnlock) {
    IsUnlock = isUnlock;
    // Without player data the ladder is drawn as if at rank 0.
    Rank = DataContral::Player ? DataContral::GetCurrentWorld().Num.GetRank() : 0;
    if (CloseBtn) {
        CloseBtn->onClick.RemoveListener(this);
        CloseBtn->onClick.AddListener(this, [this] { CloseBtnCB(); });
    }
    // The list is rebuilt from nothing, so a second Init does not double the items. A position in
    // it serves as the stage, while an item takes its stage from its sibling index, so the two
    // agree only while every child of the content carries an EvolutionItemCom.
    ItemComs.clear();
    if (ContentTra) {
        for (engine::Transform* child : ContentTra->GetTransform().GetChildren()) {
            if (auto* item = child->GetGameObject().GetComponent<EvolutionItemCom>())
                ItemComs.emplace_back(item);
        }
    }
    engine::Ref<EvolutionPanel> ref(this);
    ToolManager::inst()->DoAction([ref] {
        if (ref)
            ref->InitUI();
    });
}

void EvolutionPanel::InitUI() {
    for (size_t i = 0; i < ItemComs.size(); ++i) {
        const int stage = static_cast<int>(i);
        // In a reveal the current stage stays covered until ShowNewStage. At rank 3 a reveal
        // starts with stages 0 to 2 uncovered, while a plain opening uncovers 0 to 3.
        if (ItemComs[i])
            ItemComs[i]->Init(IsUnlock ? stage < Rank : stage <= Rank);
    }
    if (!IsUnlock)
        return;
    // A rank past the last item has nothing to reveal; the panel stays open with the items already
    // drawn.
    if (Rank < 0 || static_cast<size_t>(Rank) >= ItemComs.size() || !ItemComs[static_cast<size_t>(Rank)]) {
        engine::Log::Error("EvolutionPanel: no stage item " + std::to_string(Rank) + " to reveal");
        return;
    }
    engine::Ref<EvolutionPanel> ref(this);
    if (Rank <= 1 || !scrollRect || !ContentTra) {
        // The first stages are in view from the start.
        ToolManager::inst()->DoAction(0.5f, [ref] {
            if (ref)
                ref->ShowNewStage();
        });
        return;
    }
    EvolutionItemCom& item = *ItemComs[static_cast<size_t>(Rank)];
    auto* itemRect = item.GetGameObject().GetComponent<engine::RectTransform>();
    auto* viewRect = scrollRect->GetGameObject().GetComponent<engine::RectTransform>();
    const float y = itemRect ? itemRect->GetAnchoredPosition().y : 0.0f;
    const float h = viewRect ? viewRect->GetRect().height : 0.0f;
    const float H = ContentTra->GetRect().height;
    // The reveal starts only when the one-second scroll has finished, so the new stage is in view
    // by then.
    engine::DOVerticalNormalizedPos(*scrollRect, GetScrollTarget(y, h, H), 1.0f).OnComplete([ref] {
        if (ref)
            ref->ShowNewStage();
    });
}

// Returns the scroll position that centres an item, where 1 is the top and 0 the bottom. y is the
// item's offset in the content, h the view's height and H the content's height. The early return
// also keeps H - h from being zero in the division.
float EvolutionPanel::GetScrollTarget(float y, float h, float H) {
    // Content no taller than the view cannot scroll: it stays at the top.
    if (H <= h)
        return 1.0f;
    // With h = 600 and H = 2000, an item at y = -1000 gives (1000 - 300) / 1400 = 0.5 and so the
    // middle. One at -200 gives a negative value and stays at the top, and one at -1900 gives more
    // than 1 and is held at the bottom.
    const float a = (std::fabs(y) - 0.5f * h) / (H - h);
    return a < 0.0f ? 1.0f : 1.0f - std::min(a, 1.0f);
}

void EvolutionPanel::ShowNewStage() {
    // The item is tested again because this runs after a delay, during which it may have been
    // destroyed.
    if (Rank >= 0 && static_cast<size_t>(Rank) < ItemComs.size() && ItemComs[static_cast<size_t>(Rank)]) {
        GameSounds::Play(GameSounds::Evolution);
        ItemComs[static_cast<size_t>(Rank)]->Show();
    }
}

void EvolutionPanel::Close() {
    if (CloseBtn)
        CloseBtn->onClick.RemoveListener(this);
}

void EvolutionPanel::CloseBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->Close<EvolutionPanel>();
}

}  // namespace game
