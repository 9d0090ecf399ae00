// NewSkinPanel: announces the skin a won level has just completed; its one button moves on to the
// next level through the still open win panel.
#pragma once

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class NewSkinPanel : public BasePanel {
    POLYPOD_COMPONENT(NewSkinPanel)
public:
    /// "Root": the popup's frame.
    engine::Ref<engine::RectTransform> RootTra;
    /// "Root/List": the skin picture, set by the template.
    engine::Ref<engine::Image> ListImg;
    /// "Root/Get": continue.
    engine::Ref<engine::Button> GetBtn;
    /// "Root/Image/Name": the title, written by the template only.
    engine::Ref<engine::Text> NameTxt;

    void Awake() override;
    void Init() override;
    void Close() override;

    /// Closes the popup, then WinPanel::NextLevel on the open win panel (once).
    void GetBtnCB();
    void CloseBtnCB() override;
};

}  // namespace game
