#include "game/ui/OfflinePanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/GameContral.h"
#include "game/ui/ADButton.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {}  // namespace

double OfflinePanel::GetOfflineMoney(float time, float earningSpeed) {
    if (time < kMinMinutes)
        return 0;
    return std::min(time, kMaxMinutes) * kRatePerMinute * earningSpeed;
}

std::string OfflinePanel::GetCloseText(double money) {
    return "get only $" + UIRoot::GetNumStr(money, 0);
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
    // Away from a level (the free-roam scene) there is no rate to read: the offer is nothing.
    const float rate = GameContral::Inst ? GameContral::Inst->EarningSpeed() : 0.0f;
    money = GetOfflineMoney(time, rate);
    if (Money)
        Money->SetText(UIRoot::GetNumStr(money, 0));
    if (CloseTxt)
        CloseTxt->SetText(GetCloseText(money));
}

void OfflinePanel::CloseBtnCB() {
    if (m_Answered)
        return;
    m_Answered = true;
    Pay(money);
}

void OfflinePanel::ADButtonCB() {
    if (m_Answered)
        return;
    m_Answered = true;
    auto* ad = ADButton ? ADButton->GetGameObject().GetComponent<game::ADButton>() : nullptr;
    if (ad == nullptr) {
        Pay(money);  // no advertisement to show: the plain amount still comes
        return;
    }
    engine::Ref<OfflinePanel> self(this);
    ad->ShowRewardAD("offline", [self](bool t) {
        if (self)
            self->Pay(t ? 2 * self->money : self->money);
    });
}

void OfflinePanel::Pay(double amount) {
    MainPanel* main = UIRoot::Inst ? UIRoot::Inst->Get<MainPanel>() : nullptr;
    if (main != nullptr && CloseBtn) {
        main->CreateObjEffect(CloseBtn->GetTransform().GetPosition(), amount, main->GetCoinIconTra(), false);
    } else if (DataContral::Player && amount != 0) {
        // Between scenes no counter is open to fly the coins to; the amount is still the player's.
        WorldModel& world = DataContral::GetCurrentWorld();
        world.SetMoney(world.GetMoney() + static_cast<float>(amount));
        EvtDispatcher::Trigger(Events::OnMoneyChange, {});
    }
    if (UIRoot::Inst)
        UIRoot::Inst->Close<OfflinePanel>();
}

}  // namespace game
