// OfflinePanel: offers the money earned while the game was away, priced by the player model's
// earning rate (the level controller's EarningSpeed reads the same) and capped at two hours; watching a
// rewarded advertisement doubles it. Either button pays once and closes the popup.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/data/Const.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class OfflinePanel : public BasePanel {
    POLYPOD_COMPONENT(OfflinePanel)
public:
    /// "Close": take the plain amount.
    engine::Ref<engine::Button> CloseBtn;
    /// "Root/Effect": the glow behind the coins.
    engine::Ref<engine::Transform> Effect;
    /// "Root/Money/Num": the offered amount.
    engine::Ref<engine::Text> Money;
    /// "Close/Text": the plain amount's label.
    engine::Ref<engine::Text> CloseTxt;
    /// The offered amount.
    double money = 0;
    /// "ADButton": the button carrying the ADButton component; takes the doubled amount.
    engine::Ref<engine::Button> ADButton;

    void Awake() override;
    void Init() override;
    void Close() override;

    /// time: minutes away. Prices the offer and writes both labels.
    void SetTime(float time);
    void CloseBtnCB() override;
    /// Shows the "offline" advertisement; a watched one pays double, anything else the plain amount.
    void ADButtonCB();

    /// The offer for time minutes away at earningSpeed: nothing under 5 minutes, else
    /// min(time, 120) × 0.08 × earningSpeed.
    static double GetOfflineMoney(float time, float earningSpeed);
    /// The plain amount's label: the "offline.close" text ("Get only $…") with the formatted amount.
    static std::string GetCloseText(double money);
    /// The minutes last given to SetTime.
    float GetTime() const { return m_Time; }

    static constexpr float kMinMinutes = 5.0f;
    static constexpr float kMaxMinutes = Const::OfflineMaxMinutes;
    static constexpr double kRatePerMinute = Const::OfflineRate;

private:
    /// Credits amount (the open main panel flies the coins) and closes the popup.
    void Pay(double amount);
    static void PayAndClose(const engine::Vector3& from, double amount);
    engine::Vector3 CoinsFrom() const;

    float m_Time = 0;
    // Set by the first button: a close during the advertisement, or a second answer, pays nothing.
    bool m_Answered = false;
};

}  // namespace game
