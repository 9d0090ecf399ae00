/*
 * Ties each switch on the settings screen to one bool of GameSettings through a pointer to member,
 * so one code path serves them all. Awake builds the m_Switches list, Init draws each switch from
 * the loaded settings and hooks it, and Close unhooks the same list. A click goes through
 * FlipSwitch, which changes the data first and then the picture.
 */
#include "game/ui/SettingPanel.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataContral.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

engine::Button* ButtonAt(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->GetGameObject().GetComponent<engine::Button>() : nullptr;
}

}  // namespace

void SettingPanel::Awake() {
    CloseBtn = ButtonAt(GetTransform(), "Root/Close");
    PrivacyBtn = ButtonAt(GetTransform(), "Root/Privacy");
    // A further switch needs only a row here with its path and its bool field; drawing, clicks and
    // saving follow from the list.
    const std::pair<const char*, bool GameSettings::*> switches[] = {
        {"Root/Sound/Switch", &GameSettings::Sound},
        {"Root/Vibration/Switch", &GameSettings::Vibration},
        {"Root/Music/Switch", &GameSettings::Music}};
    for (const auto& [path, field] : switches) {
        // A switch the template lacks is left out of the list, so the others still work.
        if (engine::Button* sw = ButtonAt(GetTransform(), path))
            m_Switches.push_back({engine::Ref<engine::Button>(sw), field});
    }
}

void SettingPanel::Init() {
    BasePanel::Init();
    if (CloseBtn)
        CloseBtn->onClick.AddListener(this, [this] { CloseBtnCB(); });
    if (PrivacyBtn)
        PrivacyBtn->onClick.AddListener(this, [this] { PrivacyBtnCB(); });
    for (const Switch& sw : m_Switches) {
        if (!sw.Button)
            continue;
        // Without loaded settings the switch keeps the position its template gave it.
        if (DataContral::settings)
            ShowSwitch(sw.Button->GetTransform(), (*DataContral::settings).*sw.Field);
        // The lambda holds its own copy of sw, so it does not depend on the loop variable or on
        // the vector's storage.
        sw.Button->onClick.AddListener(this, [this, sw] { FlipSwitch(sw); });
    }
}

void SettingPanel::Close() {
    if (CloseBtn)
        CloseBtn->onClick.RemoveListener(this);
    if (PrivacyBtn)
        PrivacyBtn->onClick.RemoveListener(this);
    for (const Switch& sw : m_Switches) {
        if (sw.Button)
            sw.Button->onClick.RemoveListener(this);
    }
}

void SettingPanel::FlipSwitch(const Switch& sw) {
    if (!sw.Button)
        return;
    engine::Transform& t = sw.Button->GetTransform();
    GameSettings* settings = DataContral::settings.get();
    if (settings == nullptr) {
        ShowSwitch(t, !IsShownOn(t));  // nothing loaded to change: only the picture flips
        return;
    }
    // A reference into the settings object, so the flip below is already in place when Save and
    // ApplySound read the settings.
    bool& on = settings->*sw.Field;
    on = !on;
    DataContral::Save(*settings);
    settings->ApplySound();
    ShowSwitch(t, on);
}

bool SettingPanel::IsShownOn(engine::Transform& sw) {
    engine::Transform* knob = sw.Find("Knob");
    auto* rect = knob ? knob->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    // The knob's side is the only record of the state here; a switch without a knob counts as on.
    return rect == nullptr || rect->GetAnchoredPosition().x >= 0;
}

void SettingPanel::ShowSwitch(engine::Transform& sw, bool on) {
    engine::Transform* knob = sw.Find("Knob");
    auto* rect = knob ? knob->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        return;
    // Only the sign of x changes, so repeated calls are harmless: a knob at -18 goes to 18 for on,
    // stays there if turned on again, and returns to -18 for off. An x of 0 would read as on in
    // both states.
    const engine::Vector2 p = rect->GetAnchoredPosition();
    // The knob sits right when on, left when off.
    rect->SetAnchoredPosition(engine::Vector2(on ? std::fabs(p.x) : -std::fabs(p.x), p.y));
    if (auto* track = sw.GetGameObject().GetComponent<engine::Image>())
        track->SetColor(on ? engine::Color{0.30f, 0.80f, 0.47f, 1.0f}
                           : engine::Color{0.80f, 0.82f, 0.87f, 1.0f});
}

void SettingPanel::PrivacyBtnCB() {}

void SettingPanel::CloseBtnCB() {
    if (UIRoot::Inst)
        UIRoot::Inst->Close<SettingPanel>();
}

}  // namespace game
