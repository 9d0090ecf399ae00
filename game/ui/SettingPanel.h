// SettingPanel: the settings screen opened from the main panel: a close button, a privacy button
// without an action in this game, and switches for sound, vibration and music.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/data/GameSettings.h"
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
    // The template's switches ("Root/<Sound|Vibration|Music>/Switch"), each bound to its field
    // of the saved settings: a click flips the field, saves it and lets it take effect.
    struct Switch {
        engine::Ref<engine::Button> Button;
        bool GameSettings::*Field;
    };
    void FlipSwitch(const Switch& sw);
    static void ShowSwitch(engine::Transform& sw, bool on);
    static bool IsShownOn(engine::Transform& sw);
    std::vector<Switch> m_Switches;
};

}  // namespace game
