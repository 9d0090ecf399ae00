// The reward popups from their shipped templates over a real main panel: what the offline popup
// offers and pays, its hand-off from the away-time service, and where each button leads.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "game/boot/OfflineControl.h"
#include "game/foundation/Localization.h"
#include "game/platform/SDKManager.h"
#include "game/ui/ADButton.h"
#include "game/ui/LoadPanel.h"
#include "game/ui/NewLevelPanel.h"
#include "game/ui/NewSkinPanel.h"
#include "game/ui/OfflinePanel.h"
#include "game/ui/PopupComponents.h"
#include "game/ui/ResultPanelComponents.h"
#include "game/ui/WinPanel.h"
#include "tests/game/ui/MainPanelTest.h"

namespace game::testing {
namespace {

// Takes over the main panel fixture's data and services but opens popups for real, so tests here
// use root and OpenMain in place of ui and Open.
class PopupTest : public MainPanelTest {
protected:
    void SetUp() override {
        MainPanelTest::SetUp();
        RegisterResultPanelComponents();
        RegisterPopupComponents();
        // Every panel real, popups included.
        engine::GameObject& rootObject = ui->GetGameObject();
        // The recording root answers null for every popup, so it is replaced on the same object,
        // which keeps its canvas and camera. It goes at once so that two roots never stand side by
        // side, and ui is cleared because it would dangle.
        engine::DestroyImmediate(ui);
        ui = nullptr;
        root = rootObject.AddComponent<UIRoot>();
        sdk = engine::GameObject::Create("SDKManager")->AddComponent<SDKManager>();
    }
    void TearDown() override {
        // The clock is static, so a test's fixed time must not reach the next test.
        OfflineControl::ClockForTests = {};
        MainPanelTest::TearDown();
    }

    MainPanel* OpenMain(int level) {
        DataContral::playerData->Level = level;
        return root->Add<MainPanel>();
    }
    /// An offline popup offering a round amount.
    OfflinePanel* OpenOffline(double amount) {
        auto* panel = root->Add<OfflinePanel>();
        if (panel != nullptr) {
            // SetTime works out an amount from the earning rate, so it must come before money is
            // overwritten. Thirty minutes is well above the five that an offer needs.
            panel->SetTime(30);
            panel->money = amount;
        }
        return panel;
    }
    static float Money() { return World().GetMoney(); }
    /// Steps until the coin shower has credited (1.1 s) and a bit.
    static void AfterShower() {
        // The condition is never met, so this steps the full 1.3 s.
        FramesUntil([] { return false; }, 1.3f);
    }

    UIRoot* root = nullptr;
    SDKManager* sdk = nullptr;
};

// The fields are filled by child path when a panel opens, so a renamed child in a template shows
// up here as an empty field or a logged error.
TEST_F(PopupTest, TemplatesBindEveryChildPath) {
    auto* level = root->Add<NewLevelPanel>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->RootTra && level->GetBtn && level->CloseBtn && level->NameTxt);
    auto* skin = root->Add<NewSkinPanel>();
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(skin->RootTra && skin->ListImg && skin->GetBtn && skin->NameTxt);
    auto* offline = root->Add<OfflinePanel>();
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(offline->CloseBtn && offline->Effect && offline->Money && offline->CloseTxt &&
                offline->ADButton);
    ASSERT_TRUE(offline->ADButton);
    EXPECT_NE(offline->ADButton->GetGameObject().GetComponent<game::ADButton>(), nullptr);
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(PopupTest, OfflineOfferIsNothingUnderFiveMinutesAndCappedAtTwoHours) {
    struct Case {
        float minutes;
        float rate;
        double offer;
    };
    // The offer is 8% of the minutes times the rate, with minutes capped at 120: 30 x 10 x 0.08 =
    // 24, and both 120 and 300 minutes give 96. Exactly 5 minutes already pays; less, or a
    // negative time from a clock set back, pays nothing.
    const Case cases[] = {
        {4.9f, 10, 0}, {-30, 10, 0},  {5, 10, 4},  {30, 10, 24},
        {120, 10, 96}, {300, 10, 96}, {300, 0, 0}, {60, 2.5f, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_NEAR(OfflinePanel::GetOfflineMoney(c.minutes, c.rate), c.offer, 1e-4);
    }
    // The expected texts are English, so the language is fixed first.
    ASSERT_TRUE(Localization::SetLanguage("en"));
    EXPECT_EQ(OfflinePanel::GetCloseText(0), "Get only $0");
    EXPECT_EQ(OfflinePanel::GetCloseText(1500), "Get only $1.50K");

    // The rate is the model's, here as in a level: two hours pay 9.6 minutes of it.
    const double rate = DataContral::Player->GetEarningSpeed();
    // With a rate of zero the comparison below would hold for any share, so it has to be positive
    // first.
    ASSERT_GT(rate, 0);
    auto* panel = root->Add<OfflinePanel>();
    ASSERT_NE(panel, nullptr);
    panel->SetTime(300);
    EXPECT_NEAR(panel->money, 9.6 * rate, 1e-3);
    EXPECT_EQ(TextAt(panel->GetTransform(), "Root/Money/Num"), UIRoot::GetNumStr(panel->money, 0));
    EXPECT_EQ(TextAt(panel->GetTransform(), "Close/Text"), OfflinePanel::GetCloseText(panel->money));
}

TEST_F(PopupTest, AwayTimeReachesThePopupOnlyAfterMoreThanFiveMinutes) {
    int64_t now = 638700000000000000;
    // The service reads time through this, so hours away cost no real waiting. The lambda refers
    // to now, and moving that variable moves the clock.
    OfflineControl::ClockForTests = [&] { return now; };
    OpenMain(1);  // the popup opens over a play screen
    engine::GameObject::Create("OfflineControl")->AddComponent<OfflineControl>();
    engine::Application::NotifyFocus(true);  // first start: stamps only
    Frames(1);
    ASSERT_EQ(DataContral::playerData->OfflineTime, now);
    EXPECT_EQ(root->Get<OfflinePanel>(), nullptr);

    struct Case {
        double minutes;
        bool shows;
    };
    // Every focus stamps the time anew, even when no popup comes. The second case therefore
    // reports 5.01 minutes and not 10.01. Exactly 5 shows nothing here, although the offer formula
    // would pay for it. At 300 the popup keeps the real time; only the money is capped.
    for (const Case c : {Case{5.0, false}, Case{5.01, true}, Case{300, true}}) {
        SCOPED_TRACE(c.minutes);
        now += static_cast<int64_t>(c.minutes * OfflineControl::kTicksPerMinute);
        engine::Application::NotifyFocus(true);
        Frames(1);
        OfflinePanel* panel = root->Get<OfflinePanel>();
        ASSERT_EQ(panel != nullptr, c.shows);
        if (panel == nullptr)
            continue;
        EXPECT_NEAR(panel->GetTime(), c.minutes, 1e-3);
        EXPECT_GT(panel->money, 0);
        // Closed so that the next case cannot find this popup and take it for its own.
        root->Close<OfflinePanel>();
        Frames(1);
    }
}

TEST_F(PopupTest, OfflineButtonsPayOnceAndClose) {
    struct Case {
        const char* what;
        bool mainOpen;
        bool useAd;
        bool watched;
        float paid;
        bool goneBeforeTheAnswer = false;
    };
    // Each row offers 100. Only a watched advertisement pays double, and the fourth row has no
    // main panel, so the money must arrive without a coin shower.
    const Case cases[] = {
        {"close takes the plain amount", true, false, false, 100},
        {"a watched advertisement doubles it", true, true, true, 200},
        {"a refused advertisement still pays the plain amount", true, true, false, 100},
        {"no counter open: credited directly", false, false, false, 100},
        {"an answer after the popup went still pays", true, true, true, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mainOpen)
            OpenMain(1);
        OfflinePanel* panel = OpenOffline(100);
        ASSERT_NE(panel, nullptr);
        Frames(1);
        // Balances carry over from row to row, so each row compares with its own starting amount.
        const float before = Money();
        if (c.useAd) {
            ASSERT_TRUE(panel->ADButton->IsInteractable());
            panel->ADButton->Press();
            EXPECT_TRUE(LogHas("ShowRewardAD:offline"));
            // Once the advertisement is requested, the close button must neither pay nor remove
            // the popup; it waits for the answer.
            panel->CloseBtn->Press();  // under the advertisement: already answered
            Frames(5);
            EXPECT_NE(root->Get<OfflinePanel>(), nullptr);
            // The payment must not depend on the popup still existing, since the answer can arrive
            // after it has closed.
            if (c.goneBeforeTheAnswer) {
                root->Close<OfflinePanel>();
                Frames(1);
            }
            sdk->FinishRewardADEvent(c.watched);
            sdk->FinishRewardADEvent(true);  // no second answer reaches the popup
        } else {
            panel->CloseBtn->Press();
            panel->ADButton->Press();  // the same frame, before the popup goes: nothing more
        }
        EXPECT_EQ(root->Get<OfflinePanel>(), nullptr);
        AfterShower();
        EXPECT_FLOAT_EQ(Money(), before + c.paid);
        // A second wait catches a double payment that would land later than the first.
        AfterShower();
        EXPECT_FLOAT_EQ(Money(), before + c.paid);
        // Also runs in the row that opened no main panel. It leaves the next row to decide for
        // itself whether a counter exists.
        root->Close<MainPanel>();
        Frames(1);
        // Otherwise the advertisement request logged by this row would satisfy the LogHas check of
        // a later one.
        engine::Log::ClearCaptured();
    }
}

TEST_F(PopupTest, DecliningTheNewLevelKeepsTheRunnerLevel) {
    // Level 5 is the first that qualifies, so opening the main panel brings the popup up by
    // itself.
    MainPanel* main = OpenMain(5);
    ASSERT_NE(main, nullptr);
    auto* popup = root->Get<NewLevelPanel>();
    ASSERT_NE(popup, nullptr);
    Frames(1);
    EXPECT_TRUE(engine::SceneManager::IsScenePrepared("Play")) << "built while the popup is read";
    popup->CloseBtn->Press();
    Frames(2);
    EXPECT_FALSE(engine::SceneManager::IsScenePrepared("Play")) << "a declined arena is freed";
    EXPECT_EQ(root->Get<NewLevelPanel>(), nullptr);
    EXPECT_EQ(root->Get<LoadPanel>(), nullptr);
    // The same panel object must remain: declining goes back to the runner screen without a load
    // or a rebuild.
    EXPECT_EQ(root->Get<MainPanel>(), main);
    EXPECT_TRUE(Shown(main->Level.Get()));
    EXPECT_FALSE(engine::SceneManager::HasPendingLoad());
    EXPECT_FALSE(LogHas("'Play'"));
    EXPECT_EQ(DataContral::playerData->Level, 5);

    // Once per level: reopening the main panel at level 5 does not offer it again.
    root->Close<MainPanel>();
    Frames(1);
    OpenMain(5);
    EXPECT_EQ(root->Get<NewLevelPanel>(), nullptr);
}

TEST_F(PopupTest, AcceptingTheNewLevelSavesThenLoadsPlay) {
    MainPanel* main = OpenMain(10);
    ASSERT_NE(main, nullptr);
    // Ten frames pass the 0.1 s after which the top bar moves to the panel's order + 1. That makes
    // the later check, that it is back at the panel's own order, mean something.
    Frames(10);  // the top bar has its own order
    auto* popup = root->Get<NewLevelPanel>();
    ASSERT_NE(popup, nullptr);
    // Blanks the stored record, so a Level10 flag found later can only come from the save that the
    // button makes.
    engine::Storage::Save("PlayerInfo", "{}");
    EXPECT_TRUE(engine::SceneManager::IsScenePrepared("Play"));
    popup->GetBtn->Press();
    EXPECT_TRUE(engine::SceneManager::IsScenePrepared("Play")) << "closing an accepted popup keeps it";

    // Saved before the scene changes, with the once-only flag the main panel recorded.
    const auto saved = nlohmann::json::parse(engine::Storage::Load("PlayerInfo", "{}"));
    EXPECT_EQ(saved.value("/EventNum/Level10"_json_pointer, false), true) << saved.dump();
    // No frame has run since the press, so the load is still waiting and everything checked here
    // happened before the scene change.
    EXPECT_TRUE(engine::SceneManager::HasPendingLoad());
    EXPECT_EQ(root->Get<NewLevelPanel>(), nullptr);
    EXPECT_EQ(root->Get<MainPanel>(), main);  // stays for the free-roam scene
    EXPECT_FALSE(Shown(main->Level.Get()));
    auto* topCanvas = main->GetTop()->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(topCanvas, nullptr);
    EXPECT_EQ(topCanvas->GetSortingOrder(), main->GetCurrentSortLayer());
    ASSERT_NE(root->Get<LoadPanel>(), nullptr);
    EXPECT_EQ(DataContral::playerData->Level, 10);

    // The loading panel goes after 1 s.
    FramesUntil([&] { return root->Get<LoadPanel>() == nullptr; }, 1.2f);
    EXPECT_EQ(root->Get<LoadPanel>(), nullptr);
}

TEST_F(PopupTest, ContinuingFromTheNewSkinAdvancesTheLevelOnce) {
    OpenMain(3);
    // The win panel lies under the popup, so the test can show that continuing closes it and the
    // main panel as well.
    auto* win = root->Add<WinPanel>();
    ASSERT_NE(win, nullptr);
    win->SetMoney(40, false);
    auto* popup = root->Add<NewSkinPanel>();
    ASSERT_NE(popup, nullptr);
    popup->GetBtn->Press();
    popup->GetBtn->Press();  // a second press before it goes: its handler is already off
    EXPECT_EQ(DataContral::playerData->Level, 4);
    EXPECT_EQ(root->Get<NewSkinPanel>(), nullptr);
    EXPECT_EQ(root->Get<WinPanel>(), nullptr);
    EXPECT_EQ(root->Get<MainPanel>(), nullptr);
    EXPECT_TRUE(LogHas("VexaText:SendEvent:level:4"));
    // Two frames give a delayed second advance the chance to show; the level must still be 4.
    Frames(2);
    EXPECT_EQ(DataContral::playerData->Level, 4);
}

}  // namespace
}  // namespace game::testing
