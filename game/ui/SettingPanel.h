// SettingPanel: the settings screen opened from the main panel: a close button, a privacy button
// without an action in this game, and switches for sound, vibration and music.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class SettingPanel : public BasePanel {
    POLYPOD_COMPONENT(SettingPanel)
public:
    void Awake() override;
    void Init() override;
    void Close() override;

    void PrivacyBtnCB();
    void CloseBtnCB() override;

    /// "Root/Close".
    engine::Ref<engine::Button> CloseBtn;
    /// "Root/Privacy".
    engine::Ref<engine::Button> PrivacyBtn;
    /// Not used.
    double money = 0;

private:
    // The template's switches ("Root/<Sound|Vibration|Music>/Switch"): each click flips the
    // knob. Nothing in the game reads them yet, so their state lasts as long as the panel.
    void FlipSwitch(engine::Transform& sw);
    std::vector<engine::Ref<engine::Button>> m_Switches;
};

}  // namespace game
