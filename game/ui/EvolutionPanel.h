// EvolutionPanel: the evolution ladder, one item per head stage. Viewing, it colours every stage
// reached; unlocking (right after the upgrades advance together), it scrolls to the new stage and
// reveals it.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class EvolutionItemCom;

class EvolutionPanel : public BasePanel {
    POLYPOD_COMPONENT(EvolutionPanel)
public:
    engine::Ref<engine::RectTransform> RootTra;
    /// "Root/Close".
    engine::Ref<engine::Button> CloseBtn;
    /// "Root/Name": the title, written by the template only.
    engine::Ref<engine::Text> NameTxt;
    engine::Ref<engine::Image> ViewportImg;
    /// "Root/Scroll View/Viewport/Content": parent of the stage items.
    engine::Ref<engine::RectTransform> ContentTra;
    engine::Ref<engine::Image> ShowIconsImg;
    engine::Ref<engine::Text> NumTxt;
    /// The stage items in content order; item i is stage i.
    std::vector<engine::Ref<EvolutionItemCom>> ItemComs;
    /// The count upgrade's rank when the panel was set up.
    int Rank = 0;
    /// "Root/Scroll View".
    engine::Ref<engine::ScrollRect> scrollRect;
    /// Unlocking (the new stage is revealed) rather than viewing.
    bool IsUnlock = false;

    /// Opens the panel through the UI root and sets it up in the given mode.
    static void Open(bool isUnlock);

    void Awake() override;
    using BasePanel::Init;
    /// Takes the rank, hooks the close button, collects the items and draws them next frame, once
    /// the scroll content's layout has settled.
    void Init(bool isUnlock);
    void InitUI();
    void Close() override;
    void CloseBtnCB() override;

    /// The scroll position (1 top, 0 bottom) that brings an item at anchored height y into view,
    /// for a view of height h over content of height H.
    static float GetScrollTarget(float y, float h, float H);

private:
    void ShowNewStage();
};

}  // namespace game
