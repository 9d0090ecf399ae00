// NewLevelPanel: the popup of every fifth level that offers the free-roam bonus level. Accepting
// saves and loads the free-roam scene "Play"; declining closes it and the runner level goes on.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class NewLevelPanel : public BasePanel {
    POLYPOD_COMPONENT(NewLevelPanel)
public:
    /// "Root": the popup's frame.
    engine::Ref<engine::RectTransform> RootTra;
    /// "Root/Get": accept.
    engine::Ref<engine::Button> GetBtn;
    /// "Root/Close": decline.
    engine::Ref<engine::Button> CloseBtn;
    /// "Root/Image/Name": the title, written by the template only.
    engine::Ref<engine::Text> NameTxt;

    void Awake() override;
    void Init() override;
    void Close() override;

    /// Loading panel, save, then the free-roam scene; the main panel stays open for it.
    void GetBtnCB();
    void CloseBtnCB() override;

    /// The free-roam scene the popup offers.
    static constexpr const char* kArenaScene = "Play";
    /// True when the main panel of the saved level will open this popup.
    static bool IsOfferDue();

private:
    engine::Routine IPrepare();
    bool m_Accepted = false;
};

}  // namespace game
