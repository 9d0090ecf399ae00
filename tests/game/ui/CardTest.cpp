/*
 * Runs the upgrade cards of the main panel against real panel, save and event code, from a tap or
 * button press through to money, level, labels and avatar. A test writes ranks, levels and money
 * first, opens the panel, acts on one card and then reads back both the model and the widgets.
 * Tests with an avatar publish it through the static GameContral::Inst, which the fixture clears
 * afterwards. Advertisement tests add an SDKManager and finish the advertisement by hand, so its
 * outcome and timing are under the test's control.
 */
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/foundation/Localization.h"
#include "game/platform/SDKManager.h"
#include "game/runner/GameContral.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerComponents.h"
#include "game/ui/ADButton.h"
#include "game/ui/BaseItemCom.h"
#include "tests/game/ui/MainPanelTest.h"

namespace game::testing {
namespace {

class CardTest : public MainPanelTest {
protected:
    // The component types are registered after the base setup and before a test body runs, so they
    // are known when AddAvatar instantiates the avatar template.
    void SetUp() override {
        MainPanelTest::SetUp();
        engine::RegisterPhysicsComponents();
        RegisterRunnerComponents();
    }
    void TearDown() override {
        // AddAvatar leaves this static pointing at an object of the finished test. It is dropped
        // before the base teardown so that the next test does not start with a stale controller.
        GameContral::Inst = nullptr;
        MainPanelTest::TearDown();
    }

    /// The authored avatar, awake, as the level controller's player.
    Player* AddAvatar() {
        engine::GameObject* tpl = engine::Resources::Load("Avatar/Player");
        // Callers assert on the result, so a template that fails to load stops the test instead of
        // being dereferenced.
        if (tpl == nullptr)
            return nullptr;
        Player* avatar = engine::Instantiate(*tpl)->GetComponent<Player>();
        // The controller is made as a template object, unlike the instantiated avatar, and Inst is
        // assigned by hand below once its player is set.
        auto* level = engine::GameObject::CreateTemplate("GameContral")->AddComponent<GameContral>();
        level->player = avatar;
        GameContral::Inst = level;
        return avatar;
    }
    static SDKManager* AddSdk() {
        return engine::GameObject::Create("SDKManager")->AddComponent<SDKManager>();
    }

    // Writes the saved rank and level directly, with no purchase, no spending and no event. Call
    // it before Open when the card has to show the values from the start.
    static void SetItem(BaseItemModel& item, int rank, int lv) {
        item.Info->Rank = rank;
        item.Info->Lv = lv;
    }
    /// A finger's tap on the middle of a UI element, through the event system.
    static void Tap(engine::GameObject& ui) {
        // Layout runs first so that the corners read next reflect the current placement of the
        // element.
        engine::UiSystem::Layout();
        // Corners 0 and 2 are diagonal opposites, so their average is the centre: (100, 200) and
        // (300, 260) give (200, 230).
        const auto c = ui.GetComponent<engine::RectTransform>()->GetWorldCorners();
        const engine::Vector2 at{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        // Press and release get a frame each, so the event system sees them as two separate steps
        // of one tap.
        engine::InputFeed::PointerDown(at);
        Frames(1);
        engine::InputFeed::PointerUp(at);
        Frames(1);
    }
    // Adds up each pip's own active flag as 0 or 1. A hidden parent therefore does not change the
    // count.
    static int ShownPips(const BaseItemCom& card) {
        int shown = 0;
        for (engine::Transform* pip : card.ShowList->GetChildren())
            shown += pip->GetGameObject().IsActiveSelf();
        return shown;
    }
};

// Pips count levels within the rank, not in total: rank 0 is full at level 5, so rank 1 at level 7
// shows 7 - 5 = 2. Rank 7 at level 35 is at its maximum and shows none.
TEST_F(CardTest, StatesFollowLevelRankAndMoney) {
    // Read before the loop changes the level. The first two rows sit on either side of the limit:
    // exactly the price buys, one less does not.
    const float price = World().Num.GetConsume();  // level 0
    const struct {
        int rank, lv;
        float money;
        bool canBuy;
        int pips;
        bool max;
    } cases[] = {
        {0, 0, price, true, 0, false}, {0, 0, price - 1, false, 0, false}, {0, 3, 1e9f, true, 3, false},
        {0, 5, 1e9f, false, 5, true},  {1, 7, 1e9f, true, 2, false},       {7, 35, 1e9f, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + " lv " + std::to_string(c.lv));
        // The model is filled in before the panel opens, so the card is checked as it is first
        // drawn, without relying on a refresh.
        SetItem(World().Num, c.rank, c.lv);
        World().SetMoney(c.money);
        MainPanel* panel = Open(1);
        BaseItemCom& card = *panel->GetNumCom();
        // At the cap the price gives way to the localized maximum text, and the button stays dead
        // even with 1e9 in hand.
        EXPECT_EQ(card.ConsumeTxt->GetText(),
                  c.max ? Localization::Get("card.max") : UIRoot::GetNumStr(World().Num.GetConsume(), 0));
        EXPECT_EQ(card.LvTxt->GetText(), std::to_string(c.lv));
        EXPECT_EQ(card.Btn->IsInteractable(), c.canBuy);
        EXPECT_EQ(card.Show->IsInteractable(), c.canBuy);
        EXPECT_EQ(ShownPips(card), c.pips);
        // Closing and stepping a frame lets the next row start from a newly opened panel.
        ui->Close<MainPanel>();
        Frames(1);
    }
}

TEST_F(CardTest, AnyMoneyChangeRefreshesTheCards) {
    const float price = World().Speed.GetConsume();
    World().SetMoney(price - 1);
    MainPanel* panel = Open(1);
    BaseItemCom& card = *panel->GetSpeedCom();
    EXPECT_FALSE(card.Btn->IsInteractable());
    // One coin on top of price - 1 reaches the price exactly. No purchase is made, so the card can
    // come alive only through the change of money.
    panel->SetMoney(1);
    EXPECT_TRUE(card.Btn->IsInteractable());
    EXPECT_TRUE(card.Show->IsInteractable());
}

TEST_F(CardTest, ARefusedTapShakesTheCardAndFlashesItsPriceRed) {
    // Exactly one purchase is affordable: the first tap succeeds and leaves 0, which makes the
    // second tap the refused one.
    World().SetMoney(World().Num.GetConsume());
    MainPanel* panel = Open(1);
    Frames(1);
    BaseItemCom& card = *panel->GetNumCom();
    // The colour at rest, kept to check at the end that the flash restores it.
    const engine::Color price = card.ConsumeTxt->GetColor();
    // The last coin spent: the card goes dead with its price.
    Tap(card.GetGameObject());
    EXPECT_EQ(World().Num.GetLV(), 1);
    EXPECT_FLOAT_EQ(World().GetMoney(), 0);
    EXPECT_FALSE(card.Btn->IsInteractable());
    // The condition is never true, so this simply lets a full second of frames pass, long enough
    // for a wrongly started shake to have shown itself and ended.
    FramesUntil([] { return false; }, 1.0f);
    EXPECT_FLOAT_EQ(card.GetTransform().GetLocalEulerAngles().z, 0.0f) << "a purchase does not shake";

    // The tap lands on the card although its buy button is not interactable. The refusal still has
    // to be answered, which a direct Press on the button would not exercise.
    Tap(card.GetGameObject());
    EXPECT_EQ(World().Num.GetLV(), 1) << "nothing bought";
    EXPECT_GT(card.ConsumeTxt->GetColor().r, card.ConsumeTxt->GetColor().g + 0.3f) << "the price flashes red";
    float swing = 0;
    // The peak over 20 frames is kept, because a swinging card passes through 0 and a single
    // sample could miss it.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const float z = card.GetTransform().GetLocalEulerAngles().z;
        // Euler angles wrap, so a tilt of -5 degrees may read as 355. Taking min(355, 360 - 355)
        // gives 5 and measures both directions alike.
        swing = std::max(swing, std::min(z, 360.0f - z));
    }
    EXPECT_GT(swing, 3.0f) << "the card shakes";
    // Once the shake and flash have run out, angle and colour must be back at their resting
    // values, or repeated refusals would leave the card crooked or tinted.
    FramesUntil([] { return false; }, 1.0f);
    EXPECT_FLOAT_EQ(card.GetTransform().GetLocalEulerAngles().z, 0.0f);
    EXPECT_EQ(card.ConsumeTxt->GetColor().r, price.r);
    EXPECT_EQ(card.ConsumeTxt->GetColor().g, price.g);
}

TEST_F(CardTest, BuyingTheCountSpendsThePriceAndGrowsTheAvatar) {
    Player* avatar = AddAvatar();
    ASSERT_NE(avatar, nullptr);
    World().SetMoney(500);
    MainPanel* panel = Open(1);
    // Init runs before InitNum is read, so the count taken below is the baseline for the level
    // before the purchase.
    avatar->Init();
    Frames(2);
    const int count = avatar->InitNum;
    // Taken before the press: the purchase raises the level, and GetConsume then answers with the
    // price of the next one.
    const float price = World().Num.GetConsume();
    BaseItemCom& card = *panel->GetNumCom();
    card.Btn->Press();
    EXPECT_FLOAT_EQ(World().GetMoney(), 500 - price);
    EXPECT_EQ(panel->MoneyTxt->GetText(), UIRoot::GetNumStr(500 - price, 0));
    EXPECT_EQ(World().Num.GetLV(), 1);
    EXPECT_EQ(card.LvTxt->GetText(), "1");
    // The label must already show the next level's price, not the one just paid.
    EXPECT_EQ(card.ConsumeTxt->GetText(), UIRoot::GetNumStr(World().Num.GetConsume(), 0));
    EXPECT_EQ(ShownPips(card), 1);
    EXPECT_EQ(avatar->InitNum, count + 1);
}

TEST_F(CardTest, BuyingSpeedResetsTheAvatarsSpeedAndIncomeLeavesItAlone) {
    Player* avatar = AddAvatar();
    ASSERT_NE(avatar, nullptr);
    World().SetMoney(1e6f);
    MainPanel* panel = Open(1);
    avatar->Init();
    panel->GetSpeedCom()->Btn->Press();
    EXPECT_EQ(World().Speed.GetLV(), 1);
    EXPECT_FLOAT_EQ(avatar->GetTargetSpeed(), avatar->GetDefaultSpeed());
    // Read after the speed purchase, so the comparison below isolates what buying income does to
    // the count.
    const int count = avatar->InitNum;
    panel->GetIncomeCom()->Btn->Press();
    EXPECT_EQ(World().Income.GetLV(), 1);
    EXPECT_EQ(avatar->InitNum, count);
}

// The placement strings do not follow the card names, so the rows pin each pair. The capped row
// shows that a reward at the cap adds no level yet still starts the wait.
TEST_F(CardTest, RewardedAdvertisementBuysOneLevelForFree) {
    const struct {
        const char* card;
        const char* placement;
        bool capped, reward;
    } cases[] = {
        {"Speed", "gearpurchase", false, true}, {"Num", "profitup", false, true},
        {"Income", "speedup", false, true},     {"Income", "speedup", false, false},
        {"Speed", "gearpurchase", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.card) + (c.capped ? " capped" : "") + (c.reward ? "" : " skipped"));
        // Income uses the same placement in two rows, so without clearing the log the second could
        // pass on the first one's message.
        engine::Log::ClearCaptured();
        SDKManager* sdk = AddSdk();
        // A balance of 1 that is still 1 at the end proves the level was not paid for.
        World().SetMoney(1);
        MainPanel* panel = Open(1);
        BaseItemCom& card = *panel->GetTransform()
                                 .Find(std::string("Buttom/") + c.card)
                                 ->GetGameObject()
                                 .GetComponent<BaseItemCom>();
        // Level 2 leaves room within rank 0, while level 5 fills it.
        SetItem(*card.ItemModel, 0, c.capped ? 5 : 2);
        Frames(1);
        ASSERT_TRUE(card.ADButton->IsInteractable());
        card.ADButton->Press();
        EXPECT_TRUE(LogHas("ShowRewardAD:" + std::string(c.placement)));
        EXPECT_EQ(engine::Time::GetTimeScale(), 0.0f) << "the game pauses while the advertisement plays";
        sdk->FinishRewardADEvent(c.reward);
        EXPECT_EQ(engine::Time::GetTimeScale(), 1.0f);
        // Expected levels: 2 + 1 = 3 when rewarded, 2 when skipped, and 5 when rewarded at the
        // cap.
        EXPECT_EQ(card.ItemModel->GetLV(), (c.capped ? 5 : 2) + (c.reward && !c.capped ? 1 : 0));
        EXPECT_FLOAT_EQ(World().GetMoney(), 1);
        EXPECT_EQ(card.ShowAD, !c.reward) << "the 30 s wait starts with every reward";
        ui->Close<MainPanel>();
        // The SDK object goes too, because the next row adds its own.
        engine::Destroy(&sdk->GetGameObject());
        Frames(1);
    }
}

TEST_F(CardTest, AdvertisementCooldownEndsAfterThirtySecondsOfGameTime) {
    SDKManager* sdk = AddSdk();
    MainPanel* panel = Open(1);
    BaseItemCom& card = *panel->GetSpeedCom();
    Frames(1);
    card.ADButton->Press();
    sdk->FinishRewardADEvent(true);
    EXPECT_FALSE(card.ShowAD);
    // At 60 frames a second this is 29 s, and the next 120 frames make it 31 s, so the 30 s limit
    // is bracketed by a second on each side.
    Frames(29 * 60);
    EXPECT_FALSE(card.ShowAD);
    Frames(2 * 60);
    EXPECT_TRUE(card.ShowAD);
}

TEST_F(CardTest, AdButtonLooksUnavailableWithoutTheSdkAndAnswersFalseAtOnce) {
    MainPanel* panel = Open(1);
    Frames(1);
    auto* button = panel->GetSpeedCom()->ADButton->GetGameObject().GetComponent<ADButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Btn->IsInteractable());
    EXPECT_FALSE(Shown(button->Active.Get()));
    EXPECT_TRUE(Shown(button->UnActive.Get()));
    std::vector<bool> answers;
    // The answer is expected before ShowRewardAD returns, since no frame is stepped before it is
    // checked. The game is still paused inside the callback and runs again afterwards.
    button->ShowRewardAD("offline", [&](bool t) {
        answers.push_back(t);
        EXPECT_EQ(engine::Time::GetTimeScale(), 0.0f);
    });
    // Comparing the whole list also rules out a second answer.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(engine::Time::GetTimeScale(), 1.0f);

    // The SDK's state change reaches every button.
    AddSdk();
    // The event is triggered by hand, and the button must follow within the call, without waiting
    // for a frame.
    EvtDispatcher::Trigger(Events::OnRewardADStateChange, {});
    EXPECT_TRUE(button->Btn->IsInteractable());
    EXPECT_TRUE(Shown(button->Active.Get()));
    EXPECT_FALSE(Shown(button->UnActive.Get()));
}

TEST_F(CardTest, PurchaseThatCapsTheLastUpgradeOfTheRankEvolvesAllThree) {
    EventCounter advanced;
    EvtDispatcher::AddListener(Events::OnAdvanced, Callback(&advanced, &EventCounter::On));
    // Count and speed are already full at 5 and income is one short, so the single purchase below
    // completes the rank.
    SetItem(World().Num, 0, 5);
    SetItem(World().Speed, 0, 5);
    SetItem(World().Income, 0, 4);
    World().SetMoney(1e6f);
    MainPanel* panel = Open(1);
    // Forgets what opening the main panel recorded, so the list holds just what the purchase
    // opens.
    ui->Opened.clear();
    panel->GetIncomeCom()->Btn->Press();
    for (BaseItemModel* m : {&World().Num, &World().Speed, &World().Income})
        EXPECT_EQ(m->GetRank(), 1);
    EXPECT_EQ(ui->Opened, std::vector<std::string>{"EvolutionPanel"});
    // Three ranks advance together but are announced by one event.
    EXPECT_EQ(advanced.calls, 1);
    // After the advance every card can buy again within its new rank.
    EXPECT_TRUE(panel->GetNumCom()->Btn->IsInteractable());
    EXPECT_EQ(panel->GetNumCom()->ConsumeTxt->GetText(), UIRoot::GetNumStr(World().Num.GetConsume(), 0));
}

// The evolution widget names the number over the head at which the next head shows; with the
// shipped thresholds that is where each rank's purchases bring the count.
TEST_F(CardTest, EachRanksCountCapShowsTheNextHeadAtTheNumberTheWidgetNames) {
    Player* avatar = AddAvatar();
    ASSERT_NE(avatar, nullptr);
    World().SetMoney(1e9f);
    // Rank 7 has no next head, so the loop stops at 6, whose purchases lead to head 7.
    for (int rank = 0; rank < 7; ++rank) {
        SCOPED_TRACE("rank " + std::to_string(rank));
        const int cap = BaseItemModel::DefaultMaxList[static_cast<size_t>(rank)];
        // All three start one level short of the cap, for rank 0 at 5 - 1 = 4. Filling the count
        // alone then cannot advance the rank.
        SetItem(World().Num, rank, cap - 1);
        SetItem(World().Speed, rank, cap - 1);
        SetItem(World().Income, rank, cap - 1);
        MainPanel* panel = Open(1);
        // The levels were written directly, so the avatar is initialized again on each pass to
        // pick them up.
        avatar->Init();
        Frames(1);
        // Read before buying, because the widget names the threshold of the rank being filled.
        const std::string named = TextAt(*panel->GetTransform().Find("Buttom/Evolution"), "Image/MaxNum");
        EXPECT_EQ(avatar->CurrentHeadIndex, rank);
        panel->GetNumCom()->Btn->Press();  // the count fills its rank
        EXPECT_EQ(avatar->TipNum->GetText(), named);
        // The head changes on the count alone, while the rank is still the old one.
        EXPECT_EQ(avatar->CurrentHeadIndex, rank + 1);
        // The other two fill theirs: the ranks advance and the head is the stage just unlocked.
        panel->GetSpeedCom()->Btn->Press();
        // The last of the three to fill is what advances the ranks. The head must not jump a
        // second time.
        panel->GetIncomeCom()->Btn->Press();
        EXPECT_EQ(World().Num.GetRank(), rank + 1);
        EXPECT_EQ(avatar->CurrentHeadIndex, World().Num.GetRank());
        ui->Close<MainPanel>();
        Frames(1);
    }
}

}  // namespace
}  // namespace game::testing
