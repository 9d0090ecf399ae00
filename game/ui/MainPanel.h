// MainPanel: the screen around a run. Top bar with the money counter, bottom bar with the start
// button, the upgrade cards, the skin button, the stage row and the evolution widget; the level
// title, the finale's attack control and the free-roam countdown. SetMoney forwards to the world
// model's one money path; the coin effects only show money already credited on its way in.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseItemCom.h"
#include "game/ui/BasePanel.h"

namespace game {

class MainPanel : public BasePanel {
    POLYPOD_COMPONENT(MainPanel)
public:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Set-up by the UI root: counter, buttons, level row, evolution widget, cards, top bar, and
    /// the new-level popup on qualifying levels. It does not run the base step.
    void Init() override;
    void Close() override;

    /// WorldModel::AddMoney on the current world (signed; negative spends). The counter redraws on
    /// the OnMoneyChange it raises. Callers check affordability.
    void SetMoney(float value);
    /// The counter: the money less what is still flying in as coins.
    void RefreshMoneyText();
    void RefreshLevel();
    void RefreshEvolutionProgress();

    void InitTop();
    /// The top bar above every panel (999), so the counter stays visible under flying coins.
    void ShowTop();
    void HideTop();
    /// Hides the level title `Level` with its backing pill (the free-roam visit has no level).
    void HideLevelTitle();
    void ShowBattle();
    void HideBattle();
    void ShowButtom();
    void HideButtom();

    /// One coin from pos (a UI position) into the counter.
    void ShowMoneyTra(const engine::Vector3& pos);
    void CreatOneCoin(const engine::Vector3& pos);
    /// Credits num at once, then flies fifteen coins from pos into tragetTra; the counter shows num
    /// when they have landed (about 1.1 s of real time), or at once if the panel goes first.
    void CreateObjEffect(const engine::Vector3& pos, double num, engine::Transform* tragetTra,
                         bool isOnlyBlow);
    /// A payout of the result and reward panels: credited now, exactly once, whatever follows (a
    /// scene change may end the coins); the open main panel, if any, flies the coins from pos.
    static void PayWithCoins(const engine::Vector3& pos, double num);
    void ShowMoney(const engine::Vector3& startPos, double num, bool isShowTip);
    void ShowTip(const engine::Vector3& pos, float num);

    void SettingBtnCB();
    void StartBtnCB();
    void SkinBtnCB();
    void EvolutionBtnCB();
    void AttackBtnCB();

    /// The attack multiplier for the pointer's local z rotation in degrees (0 to 360).
    static float GetAttackMultiple(float z);
    /// The level title for a saved 0-based level.
    static std::string GetLevelTitle(int level);

    engine::Ref<engine::Text> MoneyTxt;
    engine::Ref<engine::Transform> Level;
    engine::Ref<engine::Transform> TimeTra;
    engine::Ref<engine::Image> TimeProgress;
    engine::Ref<engine::Text> TimeValue;

    // The bound parts, for the cards and tests.
    engine::Transform* GetTop() const { return Top.Get(); }
    engine::Transform* GetCoinIconTra() const { return CoinIconTra.Get(); }
    engine::Transform* GetButtomTra() const { return ButtomTra.Get(); }
    engine::Transform* GetBattle() const { return Battle.Get(); }
    BaseItemCom* GetSpeedCom() const { return Speed.Get(); }
    BaseItemCom* GetNumCom() const { return Num.Get(); }
    BaseItemCom* GetIncomeCom() const { return Income.Get(); }

private:
    engine::Routine ICreateObjEffect(engine::Vector3 pos, double num,
                                     engine::Ref<engine::Transform> tragetTra, bool isOnlyBlow);
    void CreateFlyCoin(const engine::Vector3& pos, engine::Ref<engine::Transform> tragetTra, int index);
    void CreateBlowCoin(const engine::Vector3& pos);
    void SetTopOrder(int order);
    void OnMoneyChange(const ObjectArray& param);

    engine::Ref<engine::Button> SettingBtn;
    engine::Ref<engine::Button> SkinBtn;
    engine::Ref<engine::Transform> CoinIconTra;
    engine::Ref<engine::Transform> ButtomTra;
    engine::Ref<engine::Transform> Icons;
    engine::Ref<engine::Transform> Top;
    engine::Ref<engine::Button> StartBtn;
    engine::Ref<engine::Button> AttackBtn;
    engine::Ref<engine::Button> EvolutionBtn;
    engine::Ref<BaseItemCom> Speed;
    engine::Ref<BaseItemCom> Num;
    engine::Ref<BaseItemCom> Income;
    engine::Ref<engine::Transform> StartIcons;
    engine::Ref<engine::Transform> EndIcons;
    engine::Ref<engine::Transform> Evolution;
    engine::Ref<engine::Transform> Battle;
    // Credited money whose coins are still on their way to the counter.
    double m_CoinsInFlight = 0;
    bool m_ListensToMoney = false;
};

}  // namespace game
