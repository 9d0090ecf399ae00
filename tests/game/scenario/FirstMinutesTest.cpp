// What a new player meets, from a fresh boot: the first-run tutorial, step by step, and offline
// earnings measured on a fake clock across restarts.
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/boot/OfflineControl.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/foundation/Localization.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/Player.h"
#include "game/tutorial/EventPermeate.h"
#include "game/tutorial/FirstRunSequence.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPanel.h"
#include "game/ui/MainPanel.h"
#include "game/ui/OfflinePanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/WinPanel.h"
#include "tests/game/scenario/ScenarioFixture.h"

namespace game::testing {
namespace {

using engine::InputFeed;
using engine::Vector2;

// The helpers look the panels up again on each call, so they stay usable when a level change or a
// restart replaces the interface. A pointer they returned earlier does not.
class FirstMinutesTest : public ScenarioFixture {
protected:
    static TutorialPanel* Tutorial() { return UIRoot::Inst->Get<TutorialPanel>(); }
    static MainPanel* Main() { return UIRoot::Inst->Get<MainPanel>(); }
    /// What the pointing hand points at (its relay lets only that through), or none.
    static engine::GameObject* HandTarget() {
        // No tutorial and a hidden hand both give null, which lets a test poll this while the
        // panel comes and goes.
        TutorialPanel* t = Tutorial();
        if (t == nullptr || !t->ClickRoot->IsActiveInHierarchy())
            return nullptr;
        return t->GetRelay()->target.Get();
    }
    static bool Sweeping() {
        TutorialPanel* t = Tutorial();
        return t != nullptr && t->MoveRoot->IsActiveInHierarchy();
    }
    static std::string Banner() {
        TutorialPanel* t = Tutorial();
        // Empty stands for no tutorial as well as for a hidden banner, so waiting for an empty
        // banner also ends if the whole panel closes.
        if (t == nullptr || !t->ClickInfo->IsActiveInHierarchy())
            return "";
        return t->ClickInfo->GetTransform().FindComponent<engine::Text>("Text")->GetText();
    }
    // The path must exist, as the result of Find is used unchecked.
    static engine::GameObject& Child(engine::Component& of, const char* path) {
        return of.GetTransform().Find(path)->GetGameObject();
    }
    static Vector2 Centre(engine::GameObject& ui) {
        // The layout runs first so that the corners are current, even for an element that was only
        // just shown. Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        engine::UiSystem::Layout();
        const auto c = ui.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // Press and release each get a frame of their own; both within one frame might not be seen as
    // a tap.
    static void Tap(Vector2 at) {
        InputFeed::PointerDown(at);
        Frames(1);
        InputFeed::PointerUp(at);
        Frames(1);
    }
    // Turns fractions of the screen into pixels, so the gestures do not depend on the resolution:
    // 0.5 on a width of 1000 is 500.
    static Vector2 Screen(float x, float y) {
        return {x * static_cast<float>(engine::Screen::GetWidth()),
                y * static_cast<float>(engine::Screen::GetHeight())};
    }
    static float AvatarZ() { return Avatar()->GetTransform().GetPosition().z; }
};

TEST_F(FirstMinutesTest, AFreshBootWalksTheTutorialInOrderAndClearsTheFlagOnce) {
    ASSERT_TRUE(BootToRunner());
    ASSERT_NE(Tutorial(), nullptr) << "a fresh save shows the first-run tutorial";
    // The flag is already cleared while the tutorial is still showing, so it cannot tell when the
    // tutorial ends; the test asks IsShowTutorial for that.
    EXPECT_FALSE(DataContral::playerData->ShowNewPlayerTutorial);

    // The hand on the start button: a tap elsewhere is swallowed, the one on start runs.
    engine::GameObject& start = Child(*Main(), "Buttom/Start");
    // Compares object identity, so a hand on a different button would not satisfy the wait.
    ASSERT_TRUE(Until([&] { return HandTarget() == &start; }, 1.0f));
    EXPECT_EQ(Banner(), Localization::Get(FirstRunSequence::kStartText));
    Tap(Screen(0.5f, 0.85f));
    EXPECT_FALSE(InputManager::Instance()->IsReady);
    Tap(Centre(start));
    ASSERT_TRUE(InputManager::Instance()->IsReady);

    // Hold and drag: the hand sweeps until the finger has gone both ways.
    ASSERT_TRUE(Until(Sweeping, 0.5f));
    EXPECT_EQ(Banner(), Localization::Get(FirstRunSequence::kSteerText));
    EXPECT_EQ(HandTarget(), nullptr);
    // The finger goes down here and stays down through the gates until the finale, where it is
    // lifted before the attack control is tapped.
    InputFeed::PointerDown(Screen(0.5f, 0.3f));
    FramesUntil([] { return false; }, 0.5f);
    // From 0.5 to 0.53 and 0.56 is movement to one side only. The later step back to 0.52 is the
    // first in the other direction and ends the sweep.
    for (float x : {0.53f, 0.56f}) {
        InputFeed::PointerMove(Screen(x, 0.3f));
        FramesUntil([] { return false; }, 0.5f);
    }
    EXPECT_TRUE(Sweeping()) << "steering one way only does not end the step";
    InputFeed::PointerMove(Screen(0.52f, 0.3f));
    Frames(2);
    EXPECT_FALSE(Sweeping());

    // A short banner as the first gate pair (z 14 on map 1) comes up, gone once it is passed.
    ASSERT_TRUE(Until([] { return Banner() == Localization::Get(FirstRunSequence::kGateText); }, 3.0f));
    EXPECT_LT(AvatarZ(), 14.0f);
    ASSERT_TRUE(Until([] { return Banner().empty(); }, 3.0f));
    EXPECT_GT(AvatarZ(), 14.0f);

    // The hand on the attack control at the finale.
    ASSERT_TRUE(Until([] { return Main()->GetBattle()->GetGameObject().IsActiveInHierarchy(); }, 45.0f));
    InputFeed::PointerUp(Screen(0.52f, 0.3f));
    engine::GameObject& attack = Child(*Main()->GetBattle(), "Attack");
    ASSERT_TRUE(Until([&] { return HandTarget() == &attack; }, 1.0f));
    EXPECT_EQ(Banner(), Localization::Get(FirstRunSequence::kAttackText));
    Tap(Centre(attack));
    ASSERT_TRUE(Until([] { return UIRoot::Inst->Get<WinPanel>() != nullptr; }, 20.0f));
    EXPECT_EQ(HandTarget(), nullptr) << "the win panel's buttons stay free";
    WinPanel* win = UIRoot::Inst->Get<WinPanel>();
    // The id is kept as a number because the next level brings a new object. During the change
    // Inst may be null, so the wait below tests it before reading the id.
    const uint64_t firstLevel = GameContral::Inst->GetGameObject().GetInstanceID();
    Tap(Centre(win->Get->GetGameObject()));

    // After the first win, on the next level: the hand on the count card, the first purchase.
    ASSERT_TRUE(Until(
        [&] { return GameContral::Inst && GameContral::Inst->GetGameObject().GetInstanceID() != firstLevel; },
        10.0f));
    ASSERT_TRUE(WaitForLevelReady(5.0f));
    EXPECT_EQ(DataContral::playerData->Level, 1);
    BaseItemCom* card = Main()->GetNumCom();
    ASSERT_TRUE(Until([&] { return HandTarget() == &card->GetGameObject(); }, 2.0f));
    EXPECT_EQ(Banner(), Localization::Get(FirstRunSequence::kCountText));
    const float money = Money();
    Tap(Centre(card->GetGameObject()));
    // The purchase itself ends the tutorial: the panel goes, the count level becomes 1 and the
    // money drops.
    ASSERT_TRUE(Until([] { return Tutorial() == nullptr; }, 1.0f));
    EXPECT_FALSE(TutorialManager::IsShowTutorial());
    EXPECT_EQ(DataContral::GetCurrentWorld().Num.GetLV(), 1);
    EXPECT_LT(Money(), money);

    // The cleared flag is in the save, so the tutorial is over for good.
    EXPECT_FALSE(nlohmann::json::parse(Stored("PlayerInfo")).at("ShowNewPlayerTutorial").get<bool>());
    ASSERT_TRUE(Restart());
    // About a second of frames, time for a tutorial to appear if the restarted game still wanted
    // one.
    Frames(60);
    EXPECT_EQ(Tutorial(), nullptr);
    EXPECT_EQ(LogErrors(), 0);
}

class OfflineTest : public FirstMinutesTest {
protected:
    void SetUp() override {
        FirstMinutesTest::SetUp();
        // The clock is replaced before any test body boots the game, so the first stamp already
        // comes from it. The lambda reads the member through this, so changing now is enough to
        // move time.
        OfflineControl::ClockForTests = [this] { return now; };
    }
    /// Steps frames for seconds of game time, the clock unmoved.
    static void Play(float seconds) {
        FramesUntil([] { return false; }, seconds);
    }
    static OfflinePanel* Offer() { return UIRoot::Inst->Get<OfflinePanel>(); }
    // Moves the clock without running a frame. Fractions of a minute work too, 10.0 / 60 being ten
    // seconds; what is left below a tick is cut off.
    void Away(double minutes) { now += static_cast<int64_t>(minutes * OfflineControl::kTicksPerMinute); }

    int64_t now = 638700000000000000;
};

TEST_F(OfflineTest, ColdStartsOfferOnlyAfterMoreThanFiveMinutesAwayAndPayOnce) {
    ASSERT_TRUE(BootToRunner());  // a first start: stamped, nothing offered
    EXPECT_EQ(DataContral::playerData->OfflineTime, now);
    Play(3.0f);
    EXPECT_EQ(Offer(), nullptr);

    struct Case {
        const char* what;
        double minutesAway;
        bool offers;
    };
    // The cases build on one another, each restart continuing from the save the previous one left,
    // so their order matters.
    for (const Case c : {Case{"4.9 minutes away", 4.9, false}, Case{"30 minutes away", 30, true},
                         Case{"a restart a moment later", 10.0 / 60, false}}) {
        SCOPED_TRACE(c.what);
        // The clock moves inside the callback handed to Restart, so the absence falls between the
        // two runs.
        ASSERT_TRUE(Restart([&] { Away(c.minutesAway); }));
        // Where no offer is due, this waits the full three seconds before the absence counts as
        // proven.
        const bool offered = Until([] { return Offer() != nullptr; }, 3.0f);
        ASSERT_EQ(offered, c.offers);
        if (!offered)
            continue;
        OfflinePanel* offer = Offer();
        // The time is 30 minutes and not 34.9, so the start after 4.9 minutes must have stamped
        // the clock anew although it offered nothing.
        EXPECT_NEAR(offer->GetTime(), c.minutesAway, 1e-3);
        // Copied out because the panel is gone by the time the payment is checked.
        const double amount = offer->money;
        // The rate is 0.08 of the earning speed per minute away, so half an hour pays 2.4 times
        // the speed.
        EXPECT_NEAR(amount, 30 * 0.08 * DataContral::Player->GetEarningSpeed(), 1e-3);
        EXPECT_GT(amount, 100) << "half an hour away pays something worth having";
        const float before = Money();
        Play(1.0f);  // the popup has come in
        Tap(Centre(offer->CloseBtn->GetGameObject()));
        Play(3.0f);
        EXPECT_EQ(Offer(), nullptr);
        EXPECT_NEAR(Money(), before + amount, 0.5) << "paid once";
    }
    EXPECT_EQ(LogCount("OfflineControl: away"), 1) << "one offer in three cold starts";
}

TEST_F(OfflineTest, PlayingHalfAnHourThenLeavingForTenSecondsOffersNothing) {
    ASSERT_TRUE(BootToRunner());
    // The clock jumps while the game runs and has focus, so this counts as time played. Measured
    // from the stamp at boot, the absence would come to over 30 minutes and bring an offer;
    // measured from the loss of focus it is ten seconds.
    Away(30);  // thirty minutes of play
    Play(1.0f);
    engine::Application::NotifyFocus(false);
    // A frame passes between losing focus and the clock moving on, so the game has handled the
    // leaving at the earlier time.
    Frames(1);
    Away(10.0 / 60);
    engine::Application::NotifyFocus(true);
    Play(3.0f);
    EXPECT_EQ(Offer(), nullptr);
    EXPECT_EQ(LogCount("OfflineControl: away"), 0);
}

}  // namespace
}  // namespace game::testing
