/*
 * Turns minutes away into a money offer and pays it out once. SetTime prices the offer and stores
 * it in money, which both buttons later read, so it has to run before a click can pay anything.
 * Both buttons pass through m_Answered and end in the static PayAndClose, which credits the amount
 * and closes the popup.
 */
#include "game/ui/OfflinePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/Localization.h"
#include "game/foundation/LocalizedText.h"
#include "game/ui/ADButton.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

double OfflinePanel::GetOfflineMoney(float time, float earningSpeed) {
    if (time < kMinMinutes)
        return 0;
    // With the limits and rate given in the header, 200 minutes at speed 10 count as 120 and give
    // 120 × 0.08 × 10 = 96.
    return std::min(time, kMaxMinutes) * kRatePerMinute * earningSpeed;
}

std::string OfflinePanel::GetCloseText(double money) {
    return Localization::Format("offline.close", {UIRoot::GetNumStr(money, 0)});
}

void OfflinePanel::Awake() {
    engine::Transform& t = GetTransform();
    CloseBtn = t.FindComponent<engine::Button>("Close");
    if (engine::Transform* effect = t.Find("Root/Effect"))
        Effect = effect;
    Money = t.FindComponent<engine::Text>("Root/Money/Num");
    CloseTxt = t.FindComponent<engine::Text>("Close/Text");
    ADButton = t.FindComponent<engine::Button>("ADButton");
}

void OfflinePanel::Init() {
    BasePanel::Init();
    if (CloseBtn)
        CloseBtn->onClick.AddListener(this, [this] { CloseBtnCB(); });
    if (ADButton)
        ADButton->onClick.AddListener(this, [this] { ADButtonCB(); });
}

void OfflinePanel::Close() {
    if (CloseBtn)
        CloseBtn->onClick.RemoveListener(this);
    if (ADButton)
        ADButton->onClick.RemoveListener(this);
}

void OfflinePanel::SetTime(float time) {
    m_Time = time;
    // The model's rate, so the offer is the same at boot, in a level and in the free-roam scene.
    const float rate = DataContral::Player ? DataContral::Player->GetEarningSpeed() : 0.0f;
    money = GetOfflineMoney(time, rate);
    if (Money)
        Money->SetText(UIRoot::GetNumStr(money, 0));
    if (CloseTxt)
        LocalizedText::Show(CloseTxt->GetGameObject(), "offline.close", {UIRoot::GetNumStr(money, 0)});
}

void OfflinePanel::CloseBtnCB() {
    if (m_Answered)
        return;
    // Set before paying, so a second click on either button returns early.
    m_Answered = true;
    Pay(money);
}

void OfflinePanel::ADButtonCB() {
    if (m_Answered)
        return;
    m_Answered = true;
    // The type needs its namespace here because the member ADButton hides the class name.
    auto* ad = ADButton ? ADButton->GetGameObject().GetComponent<game::ADButton>() : nullptr;
    if (ad == nullptr) {
        Pay(money);  // no advertisement to show: the plain amount still comes
        return;
    }
    // The answer may come after the popup is gone (a scene change): the amount is still owed.
    const double offered = money;
    // Read now, while the button exists: the callback captures just these two values and not this,
    // so it can run after the panel is destroyed.
    const engine::Vector3 from = CoinsFrom();
    ad->ShowRewardAD("offline", [offered, from](bool t) { PayAndClose(from, t ? 2 * offered : offered); });
}

engine::Vector3 OfflinePanel::CoinsFrom() const {
    return CloseBtn ? CloseBtn->GetTransform().GetPosition() : engine::Vector3(0.0f);
}

void OfflinePanel::Pay(double amount) {
    PayAndClose(CoinsFrom(), amount);
}

void OfflinePanel::PayAndClose(const engine::Vector3& from, double amount) {
    // A zero offer flies no coins but still closes the popup.
    if (amount != 0)
        MainPanel::PayWithCoins(from, amount);
    if (UIRoot::Inst)
        UIRoot::Inst->Close<OfflinePanel>();
}

}  // namespace game
