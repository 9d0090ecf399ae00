// The win and fail panels from their shipped templates over a real main panel: the pointer's
// factor, the payout credited once, the skin progress and the step to the next run.
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "game/platform/SDKManager.h"
#include "game/ui/FailPanel.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/ResultPanelComponents.h"
#include "game/ui/WinPanel.h"
#include "tests/game/ui/MainPanelTest.h"

namespace game::testing {
namespace {

using engine::Vector3;

// Stands for the new-skin popup: only "something opened" matters to the win panel.
class PopupStandIn : public BasePanel {
    POLYPOD_COMPONENT(PopupStandIn)
};

/// A UI root that opens the real panels but only records the new-skin popup.
class ResultUIRoot : public UIRoot {
    POLYPOD_COMPONENT(ResultUIRoot)
public:
    // Everything but one class name goes on to UIRoot, so the win, fail, main and load panels are
    // opened for real. The diverted popup never reaches UIRoot's own AddByName; the tests learn
    // that it was asked for from Opened.
    BasePanel* AddByName(const std::string& className) override {
        if (className != "NewSkinPanel")
            return UIRoot::AddByName(className);
        Opened.push_back(className);
        return engine::GameObject::Create(className)->AddComponent<PopupStandIn>();
    }
    std::vector<std::string> Opened;
};

// Swaps the base fixture's UI root for the recording one and opens a main panel under it, because
// both result panels take the main panel away when they move on.
class ResultPanelTest : public MainPanelTest {
protected:
    void SetUp() override {
        MainPanelTest::SetUp();
        RegisterResultPanelComponents();
        engine::GameObject& rootObject = ui->GetGameObject();
        // The old root goes at once, not at the end of the frame, so that the object carries a
        // single UI root when the new one is added. Its GameObject is fetched first, since ui
        // can't be used after this.
        engine::DestroyImmediate(ui);
        ui = nullptr;
        results = rootObject.AddComponent<ResultUIRoot>();
        engine::GameObject::Create("SDKManager")->AddComponent<SDKManager>();
        DataContral::playerData->Level = 0;
        main = results->Add<MainPanel>();
        ASSERT_NE(main, nullptr);
    }

    // Returns null when the panel can't be opened, so that the caller can assert on it. With
    // addSkinProgress false the run leaves the unlock progress alone.
    WinPanel* OpenWin(float money, bool addSkinProgress) {
        auto* panel = results->Add<WinPanel>();
        if (panel == nullptr)
            return nullptr;
        panel->SetMoney(money, addSkinProgress);
        // Hold the pointer still: the tests place it themselves.
        panel->Point->GetGameObject().GetComponent<engine::TweenAnimation>()->Pause();
        return panel;
    }
    // The panel works out MultipleMoney from the pointer as its frame runs, so a new angle counts
    // only after a step. Once the reward button is pressed the amount no longer follows.
    static void PointAt(WinPanel& panel, float z) {
        panel.Point->SetLocalEulerAngles(Vector3(0, 0, z));
        Frames(1);
    }
    static float Progress() { return World().Info->UnlockProgress; }

    ResultUIRoot* results = nullptr;
    MainPanel* main = nullptr;
};

// The factor drops with the distance from zero on either side: under 19 degrees pays 5, from 19 up
// 4, from 42 up 3 and from 65 up 2. An angle above 180 folds to the other side, so 321 becomes -39
// and pays 4, while 300 becomes -60 and pays 3.
TEST_F(ResultPanelTest, PointerAngleSetsTheFactor) {
    WinPanel* win = OpenWin(100, false);
    ASSERT_NE(win, nullptr);
    struct Case {
        float z;  // local z rotation, degrees in [0, 360)
        int factor;
    };
    const Case cases[] = {{0, 5},  {18.9f, 5}, {19, 4},    {350, 5}, {321, 4}, {41.9f, 4}, {42, 3},
                          {45, 3}, {300, 3},   {64.9f, 3}, {65, 2},  {84, 2},  {276, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(WinPanel::GetMultiple(WinPanel::GetSignedAngle(c.z)), c.factor);
        PointAt(*win, c.z);
        EXPECT_FLOAT_EQ(win->MultipleMoney, 100.0f * static_cast<float>(c.factor));
    }
}

TEST_F(ResultPanelTest, PointerSwingsThroughEveryFactor) {
    auto* win = results->Add<WinPanel>();
    ASSERT_NE(win, nullptr);
    // Opened without OpenWin, so the tween keeps the pointer moving. A reward of 10 lets a
    // division turn MultipleMoney into an index: 50 gives slot 5, the last one in seen.
    win->SetMoney(10, false);
    bool seen[6] = {};
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        seen[static_cast<int>(win->MultipleMoney / 10.0f)] = true;
    }
    for (int factor = 2; factor <= 5; ++factor)
        EXPECT_TRUE(seen[factor]) << "factor " << factor << " never under the pointer";
}

TEST_F(ResultPanelTest, RewardOf250Point9PaysTruncatedTimesFactorOnceThenNextLevel) {
    const float before = World().GetMoney();
    // One reward gives three values: the label rounds 250.9 to 251, Money drops the fraction to
    // 250, and the factor applies to the truncated amount, so 5 times 250 shows as 1.25K.
    WinPanel* win = OpenWin(250.9f, true);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(TextAt(win->GetTransform(), "Root/Money/Num"), "251");
    EXPECT_FLOAT_EQ(win->Money, 250.0f);
    PointAt(*win, 350);
    EXPECT_EQ(TextAt(win->GetTransform(), "Root/Get/Num"), "1.25K");

    win->Get->Press();
    EXPECT_TRUE(win->IsFinish);
    EXPECT_FALSE(win->Get->IsInteractable());
    EXPECT_FLOAT_EQ(World().GetMoney(), before + 1250.0f) << "credited at the press, coins or not";
    win->GetCB();       // a second press in the same frame
    // Would make it 750, factor 3, if the panel still followed the pointer.
    PointAt(*win, 45);  // frozen after the press
    EXPECT_FLOAT_EQ(win->MultipleMoney, 1250.0f);

    // A condition that never holds turns FramesUntil into a plain wait of that many seconds. At
    // 1.3 s the level must not have moved yet.
    FramesUntil([] { return false; }, 1.3f);
    EXPECT_FLOAT_EQ(World().GetMoney(), before + 1250.0f);
    EXPECT_EQ(DataContral::playerData->Level, 0);
    FramesUntil([] { return false; }, 0.3f);  // 1.6 s: moved on
    EXPECT_EQ(DataContral::playerData->Level, 1);
    EXPECT_TRUE(LogHas("VexaText:SendEvent:level:1"));
    EXPECT_EQ(results->Get<WinPanel>(), nullptr);
    EXPECT_EQ(results->Get<MainPanel>(), nullptr);
    EXPECT_NE(results->Get<LoadPanel>(), nullptr);
    EXPECT_FLOAT_EQ(World().GetMoney(), before + 1250.0f);  // credited exactly once
}

// A tap that lands before the panel's first frame (slow phones, a browser at ten frames a second)
// pays the factor under the pointer, not nothing.
TEST_F(ResultPanelTest, APressBeforeThePanelsFirstFramePaysTheFactorUnderThePointer) {
    const float before = World().GetMoney();
    WinPanel* win = OpenWin(40, false);
    ASSERT_NE(win, nullptr);
    // Set directly, because PointAt would step a frame and let the panel compute the amount early.
    // Here the press itself has to do it: 40 times 3 is 120.
    win->Point->SetLocalEulerAngles(Vector3(0, 0, 45));  // factor 3, no frame stepped
    win->Get->Press();
    EXPECT_FLOAT_EQ(win->MultipleMoney, 120.0f);
    EXPECT_FLOAT_EQ(World().GetMoney(), before + 120.0f);
}

// The progress grows by 0.2 a run and stops at 1, so 0.9 ends at 1.0 and not 1.1. The stored value
// changes as the panel opens; the text catches up over the next half second or so.
TEST_F(ResultPanelTest, SkinProgressSteps) {
    struct Case {
        const char* what;
        float progressBefore;
        bool allUnlocked;
        const char* textAtStart;
        const char* textAfterTween;
        float progressAfter;  // stored at once
        bool preview;         // Show and the progress group shown, the celebration hidden
    };
    const Case cases[] = {
        {"first step", 0.0f, false, "0%", "20%", 0.2f, true},
        {"last step", 0.9f, false, "90%", "100%", 1.0f, true},
        {"all unlocked", 0.4f, true, nullptr, nullptr, 0.4f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World().Info->UnlockProgress = c.progressBefore;
        // Sets all flags to the case's value. Skin 0 is then owned in every case, so "not all
        // unlocked" means that skins 1 and up are locked.
        World().Info->SkinStates.assign(World().Info->SkinStates.size(), c.allUnlocked);
        World().Info->SkinStates[0] = true;
        WinPanel* win = OpenWin(60, true);
        ASSERT_NE(win, nullptr);
        EXPECT_FLOAT_EQ(Progress(), c.progressAfter);
        EXPECT_EQ(Shown(win->Show.Get()), c.preview);
        EXPECT_EQ(Shown(win->GetTransform().Find("Root/Progress")), c.preview);
        EXPECT_EQ(Shown(win->WinEffect.Get()), !c.preview);
        if (c.textAtStart != nullptr) {
            EXPECT_EQ(TextAt(win->GetTransform(), "Root/Progress/ProgressValue"), c.textAtStart);
            FramesUntil([] { return false; }, 0.55f);
            EXPECT_EQ(TextAt(win->GetTransform(), "Root/Progress/ProgressValue"), c.textAfterTween);
        }
        // The next Add would hand back a panel that is still open instead of making a new one, so
        // each case closes its own.
        results->Close<WinPanel>();
        Frames(1);
    }

    // A run without skin progress (the free-roam payout) shows the celebration only.
    World().Info->SkinStates.assign(World().Info->SkinStates.size(), false);
    World().Info->SkinStates[0] = true;
    World().Info->UnlockProgress = 0.4f;
    WinPanel* win = OpenWin(60, false);
    EXPECT_FALSE(Shown(win->Show.Get()));
    EXPECT_FALSE(Shown(win->GetTransform().Find("Root/Progress")));
    EXPECT_TRUE(Shown(win->WinEffect.Get()));
    EXPECT_FLOAT_EQ(Progress(), 0.4f);
}

TEST_F(ResultPanelTest, CompletedSkinUnlocksAndOpensThePopupInsteadOfTheNextLevel) {
    World().Info->UnlockProgress = 0.9f;
    // Asked for before the win panel opens, because unlocking the skin changes the answer. The
    // check for more than 0 also keeps the cast to size_t further down valid.
    const int first = World().GetLockFirstSkinINdex();
    ASSERT_GT(first, 0);
    WinPanel* win = OpenWin(60, true);
    ASSERT_NE(win, nullptr);
    win->Get->Press();
    // The popup has to open between 1.45 s and 1.55 s after the press; by then the skin is
    // unlocked and the progress is back at 0.
    FramesUntil([] { return false; }, 1.45f);
    EXPECT_TRUE(results->Opened.empty());
    FramesUntil([] { return false; }, 0.1f);
    EXPECT_EQ(results->Opened, std::vector<std::string>{"NewSkinPanel"});
    EXPECT_TRUE(World().Info->SkinStates[static_cast<size_t>(first)]);
    EXPECT_FLOAT_EQ(Progress(), 0.0f);
    EXPECT_EQ(DataContral::playerData->Level, 0);  // the popup's accept moves on
    EXPECT_NE(results->Get<WinPanel>(), nullptr);
}

TEST_F(ResultPanelTest, RetryKeepsTheLevelAndMovesOnOneFrameLater) {
    DataContral::playerData->Level = 4;
    const float before = World().GetMoney();
    auto* fail = results->Add<FailPanel>();
    ASSERT_NE(fail, nullptr);
    fail->SetMoney(0);
    EXPECT_EQ(TextAt(fail->GetTransform(), "Root/Money/Num"), "0");
    fail->Get->Press();
    EXPECT_FALSE(fail->Get->IsInteractable());
    // Still open right after the press: the closing and the load panel come with the frames
    // stepped next.
    EXPECT_NE(results->Get<FailPanel>(), nullptr);
    Frames(2);
    EXPECT_EQ(results->Get<FailPanel>(), nullptr);
    EXPECT_EQ(results->Get<MainPanel>(), nullptr);
    EXPECT_NE(results->Get<LoadPanel>(), nullptr);
    EXPECT_EQ(DataContral::playerData->Level, 4);
    EXPECT_FLOAT_EQ(World().GetMoney(), before);
    EXPECT_FALSE(LogHas("VexaText:SendEvent:level"));
}

TEST_F(ResultPanelTest, ThePanelsServiceOpensTheFinalesPanels) {
    // Opened through the service and not through the root; finding both panels in results shows
    // that the service reaches this same root.
    GameServices::Panels().OpenWinPanel(80);
    auto* win = results->Get<WinPanel>();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(TextAt(win->GetTransform(), "Root/Money/Num"), "80");
    EXPECT_TRUE(Shown(win->Show.Get()));  // a won runner level advances the skin progress
    GameServices::Panels().OpenFailPanel();
    ASSERT_NE(results->Get<FailPanel>(), nullptr);
    EXPECT_EQ(TextAt(results->Get<FailPanel>()->GetTransform(), "Root/Money/Num"), "0");
}

}  // namespace
}  // namespace game::testing
