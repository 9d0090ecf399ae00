#include "game/ui/SettingPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
    for (const char* path : {"Root/Sound/Switch", "Root/Vibration/Switch", "Root/Music/Switch"}) {
        if (engine::Button* sw = ButtonAt(GetTransform(), path))
            m_Switches.emplace_back(sw);
    }
}

void SettingPanel::Init() {
    BasePanel::Init();
    if (CloseBtn)
        CloseBtn->onClick.AddListener(this, [this] { CloseBtnCB(); });
    if (PrivacyBtn)
        PrivacyBtn->onClick.AddListener(this, [this] { PrivacyBtnCB(); });
    for (const auto& sw : m_Switches) {
        engine::Ref<engine::Button> ref = sw;
        sw->onClick.AddListener(this, [this, ref] {
            if (ref)
                FlipSwitch(ref->GetTransform());
        });
    }
}

void SettingPanel::Close() {
    if (CloseBtn)
        CloseBtn->onClick.RemoveListener(this);
    if (PrivacyBtn)
        PrivacyBtn->onClick.RemoveListener(this);
    for (const auto& sw : m_Switches) {
        if (sw)
            sw->onClick.RemoveListener(this);
    }
}

void SettingPanel::FlipSwitch(engine::Transform& sw) {
    engine::Transform* knob = sw.Find("Knob");
    auto* rect = knob ? knob->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        return;
    const engine::Vector2 p = rect->GetAnchoredPosition();
    const bool on = p.x < 0;  // the knob sits left when off
    rect->SetAnchoredPosition(engine::Vector2(-p.x, p.y));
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
