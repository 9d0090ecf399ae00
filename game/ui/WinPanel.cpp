/*
 * Runs the win screen: it shows the reward, lets a moving pointer pick a factor from 2 to 5, pays
 * on the button press and goes on to the next level. SetMoney supplies the base sum, Update turns
 * it into MultipleMoney from the pointer's angle, and GetCB pays that amount once, with IsFinish
 * as the latch. After a delay the same press either unlocks a skin and opens its popup, when the
 * stored progress is full, or calls NextLevel directly.
 */
#include "game/ui/WinPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/TweenAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/Const.h"
#include "game/data/DataContral.h"
#include "game/foundation/GameSounds.h"
#include "game/foundation/ToolManager.h"
#include "game/platform/SDKManager.h"
#include "game/runner/GameContral.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::Transform>& t, bool on) {
    if (t)
        t->GetGameObject().SetActive(on);
}

// The cast drops the fraction, so 0.458 reads "45%" and 100% appears only once the progress has
// really reached 1.
std::string Percent(float progress) {
    return std::to_string(static_cast<int>(progress * 100.0f)) + "%";
}

}  // namespace

// The sign is ignored, so both sides of the centre pay alike. A limit belongs to the lower factor:
// 18.9 gives 5, 19 gives 4 and -65 gives 2.
int WinPanel::GetMultiple(float angle) {
    const float a = std::fabs(angle);
    if (a < 19.0f)
        return 5;
    if (a < 42.0f)
        return 4;
    if (a < 65.0f)
        return 3;
    return 2;
}

// Folds an Euler angle from the upper end of the circle back to its distance from zero: 350
// becomes 10, while 30 stays 30. The side is lost, which does no harm because GetMultiple takes
// the absolute value.
float WinPanel::GetSignedAngle(float z) {
    return z > 90.0f ? 360.0f - z : z;
}

void WinPanel::Awake() {
    engine::Transform& t = GetTransform();
    Point = engine::Ref<engine::Transform>(t.Find("Root/Multiple/Point"));
    Get = t.FindComponent<engine::Button>("Root/Get");
    Num = t.FindComponent<engine::Text>("Root/Money/Num");
    MultipleNum = t.FindComponent<engine::Text>("Root/Get/Num");
    ProgressValue = t.FindComponent<engine::Text>("Root/Progress/ProgressValue");
    m_ProgressGroup = engine::Ref<engine::Transform>(t.Find("Root/Progress"));
    WinEffect = engine::Ref<engine::Transform>(t.Find("Root/Win"));
    Show = engine::Ref<engine::Transform>(t.Find("Root/Show"));
    IsFinish = false;
}

void WinPanel::Init() {
    BasePanel::Init();
    if (Get)
        Get->onClick.AddListener(this, [this] { GetCB(); });
    if (UIRoot::Inst) {
        if (MainPanel* main = UIRoot::Inst->Get<MainPanel>())
            main->ShowTop();
    }
}

void WinPanel::SetMoney(float money, bool addSkinProgress) {
    AddSkinProgress = addSkinProgress;
    SetActive(Show, addSkinProgress);
    // The fraction goes before the factor is applied: 10.7 at factor 3 pays 30, not 32.1.
    Money = std::trunc(money);
    if (Num)
        Num->SetText(UIRoot::GetNumStr(money, 0));
    if (addSkinProgress) {
        RefreshProgress();
    } else {
        SetActive(WinEffect, true);
        SetActive(m_ProgressGroup, false);
    }
}

void WinPanel::RefreshProgress() {
    WorldModel& world = DataContral::GetCurrentWorld();
    // With no locked skin left there is nothing to progress towards, so the stored progress stays
    // as it is and the plain win effect is shown.
    if (world.IsAllSkinUnlock()) {
        SetActive(WinEffect, true);
        SetActive(Show, false);
        SetActive(m_ProgressGroup, false);
        return;
    }
    SetActive(WinEffect, false);
    SetActive(Show, true);
    SetActive(m_ProgressGroup, true);
    const int k = world.GetLockFirstSkinINdex();
    const float old = world.Info->UnlockProgress;
    if (GameContral::Inst)
        GameContral::Inst->ShowSkin(true, old, k);
    // The stored progress takes its new value at once, capped at 1; the tween below only moves the
    // display from the old value, so the result does not depend on the animation finishing.
    world.Info->UnlockProgress = std::clamp(old + Const::SkinProgressAdd, 0.0f, 1.0f);
    if (ProgressValue)
        ProgressValue->SetText(Percent(old));
    // The tween's callbacks run after this method has returned and must all see the same number,
    // hence a shared value instead of a local one.
    auto p = std::make_shared<float>(old);
    engine::Ref<engine::Text> label = ProgressValue;
    engine::Tween::To([p] { return *p; }, [p](float v) { *p = v; }, world.Info->UnlockProgress, 0.5f)
        .SetTarget(this)
        .OnUpdate([p, label] {
            if (GameContral::Inst)
                GameContral::Inst->ShowSkin(true, *p, -1);
            if (label)
                label->SetText(Percent(*p));
        });
}

// Reading stops once IsFinish is set, so the button keeps showing the amount that was paid.
void WinPanel::Update() {
    if (IsFinish || !MultipleNum || !Point)
        return;
    ReadPointer();
}

// m_ShownMultiple is 0 until the first reading, which therefore makes no tick. With Money 200 and
// an angle of 30 the factor is 4 and MultipleMoney becomes 800.
void WinPanel::ReadPointer() {
    EulerAngles = GetSignedAngle(Point->GetLocalEulerAngles().z);
    const int multiple = GetMultiple(EulerAngles);
    // The pointer ticks as it passes from one factor to the next.
    if (m_ShownMultiple != 0 && multiple != m_ShownMultiple)
        GameSounds::Play(GameSounds::MultiplierTick);
    m_ShownMultiple = multiple;
    MultipleMoney = Money * static_cast<float>(multiple);
    MultipleNum->SetText(UIRoot::GetNumStr(MultipleMoney, 0));
}

void WinPanel::GetCB() {
    // A second press (two clicks in one frame, a script) must not pay again.
    if (IsFinish)
        return;
    // A press before the panel's first frame (a quick tap on a slow phone) would pay 0: read the
    // pointer now. Otherwise pay what the button shows.
    if (m_ShownMultiple == 0 && MultipleNum && Point)
        ReadPointer();
    IsFinish = true;
    GameSounds::Play(GameSounds::MultiplierStop);
    if (Point) {
        // Pausing the swing leaves the pointer resting on the factor that was paid.
        if (auto* swing = Point->GetGameObject().GetComponent<engine::TweenAnimation>())
            swing->Pause();
    }
    MainPanel::PayWithCoins(Get ? Get->GetTransform().GetPosition() : engine::Vector3(0.0f), MultipleMoney);
    if (Get)
        Get->SetInteractable(false);
    // The panel may be gone when the delay ends, so the action holds a Ref and checks it before
    // touching the panel.
    engine::Ref<WinPanel> self(this);
    ToolManager::inst()->DoAction(kNextDelay, [self] {
        if (!self)
            return;
        WorldModel& world = DataContral::GetCurrentWorld();
        if (world.Info->UnlockProgress >= 1.0f) {
            world.UnlockSkin(world.GetLockFirstSkinINdex());
            // The popup's accept button moves on; without one the run must still go on.
            if (UIRoot::Inst && UIRoot::Inst->AddByName("NewSkinPanel") != nullptr)
                return;
        }
        self->NextLevel();
    });
}

// The level is raised before the save and the event, so both carry the new number.
void WinPanel::NextLevel() {
    UIRoot* root = UIRoot::Inst.Get();
    if (root != nullptr)
        root->Add<LoadPanel>();
    ToolManager::inst()->StopAllCoroutines();
    if (DataContral::playerData) {
        DataContral::playerData->Level += 1;
        DataContral::SaveData();
        if (SDKManager::Inst)
            SDKManager::Inst->SendEvent("level", std::to_string(DataContral::playerData->Level), "");
    }
    ToolManager::inst()->StopAllCoroutines();
    if (root != nullptr) {
        // Add returns the panel that is already open, so this reaches the LoadPanel added at the
        // top.
        if (LoadPanel* load = root->Add<LoadPanel>())
            load->Show(1.0f, nullptr);
    }
    engine::SceneManager::LoadScene("LoadScene");
    // Panels belong to the persistent UIRoot, not to the scene, so they are closed here by hand.
    // This panel goes last, and nothing touches its members afterwards.
    if (root != nullptr) {
        root->Close<MainPanel>();
        root->Close<WinPanel>();
    }
}

void WinPanel::Close() {
    BasePanel::Close();
    if (Get)
        Get->onClick.RemoveListener(this);
    // The skin display is switched off only when SetMoney was asked for skin progress.
    if (AddSkinProgress && GameContral::Inst)
        GameContral::Inst->ShowSkin(false, 0.0f, -1);
}

}  // namespace game
