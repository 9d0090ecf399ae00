/*
 * Checks the main panel by opening its shipped template at chosen levels and reading back the
 * child objects, texts and sorting orders it leaves. Open stores the level in the player record
 * before adding the panel, so a case sets its data first and opens second. The recording UI root
 * builds the main panel for real but only notes the names of other panels. Money tests start from
 * the 100 of a fresh record, and timed tests step whole frames, 60 to the second. Tests that loop
 * over cases close the panel and step one frame before opening the next.
 */
#include "tests/game/ui/MainPanelTest.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/ui/UIGraphicRaycaster.h"

namespace game::testing {
namespace {

// Levels count from 0 and titles from 1, so level 7 reads 关卡 8. Five levels make a stage: 7 / 5 =
// 1 picks start icon 1 and end icon 2, and 7 % 5 = 2 puts the current mark on the third row child
// after two passed ones. The five stage icons wrap, so level 24 runs from icon 4 to icon 0 and
// level 25 starts again at 0.
TEST_F(MainPanelTest, LevelRowStageIconsAndTitle) {
    const struct {
        int level;
        int startIcon, endIcon;
        const char* row;  // per row child: u upcoming, p passed, c current
        const char* title;
    } cases[] = {
        {0, 0, 1, "cuuuu", "关卡 1"},   {7, 1, 2, "ppcuu", "关卡 8"},   {24, 4, 0, "ppppc", "关卡 25"},
        {25, 0, 1, "cuuuu", "关卡 26"}, {13, 2, 3, "pppcu", "关卡 14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        MainPanel* panel = Open(c.level);
        ASSERT_NE(panel, nullptr);
        const engine::Transform& t = panel->GetTransform();
        // OnlyShownChild gives -1 when no icon or several are shown, so a match also proves that
        // the other icons are hidden.
        EXPECT_EQ(OnlyShownChild(*t.Find("Buttom/Levels/StartIcons")), c.startIcon);
        EXPECT_EQ(OnlyShownChild(*t.Find("Buttom/Levels/EndIcons")), c.endIcon);
        EXPECT_EQ(TextAt(t, "Level"), c.title);
        EXPECT_EQ(MainPanel::GetLevelTitle(c.level), c.title);
        const engine::Transform& list = *t.Find("Buttom/Levels/List");
        ASSERT_EQ(list.GetChildCount(), 5);
        for (int i = 0; i < 5; ++i) {
            // Each row child holds one icon per state, in the order upcoming, passed, current.
            const int icon = c.row[i] == 'u' ? 0 : c.row[i] == 'p' ? 1 : 2;
            EXPECT_EQ(OnlyShownChild(*list.GetChild(i)), icon) << "row child " << i;
        }
        ui->Close<MainPanel>();
        Frames(1);
    }
}

TEST_F(MainPanelTest, FirstLevelShowsOnlyTheStartButtonAndLaterLevelsTheWholeBar) {
    for (int level : {0, 1}) {
        SCOPED_TRACE("level " + std::to_string(level));
        MainPanel* panel = Open(level);
        const engine::Transform& t = panel->GetTransform();
        // Level 0 is the only one with the reduced bar; the start button is expected at both
        // levels.
        const bool all = level > 0;
        EXPECT_TRUE(Shown(t.Find("Buttom/Start")));
        for (const char* path :
             {"Buttom/Skin", "Buttom/Evolution", "Buttom/Num", "Buttom/Speed", "Buttom/Income"})
            EXPECT_EQ(Shown(t.Find(path)), all) << path;
        // The finale's and the free-roam groups wait hidden.
        EXPECT_FALSE(Shown(panel->GetBattle()));
        EXPECT_FALSE(Shown(panel->TimeTra.Get()));
        EXPECT_EQ(panel->MoneyTxt->GetText(), "100");
        ui->Close<MainPanel>();
        Frames(1);
    }
}

TEST_F(MainPanelTest, NewLevelPopupOnceOnTheFirstOpeningAtEveryFifthLevelFromFive) {
    // Levels 1 to 4 guard against a popup before the first multiple of five, and 0 is here because
    // it divides by five as well yet must not open one.
    const struct {
        int level;
        bool opens;
    } cases[] = {{0, false}, {1, false}, {2, false}, {4, false}, {5, true},
                 {7, false}, {10, true}, {15, true}, {24, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The second opening runs at the same level with the flag from the first still in the save
        // record, so a qualifying level opens its popup only at opening 0.
        for (int opening = 0; opening < 2; ++opening) {
            // The list grows across openings, so without this the second one would still see the
            // name recorded by the first.
            ui->Opened.clear();
            Open(c.level);
            const bool opened = ui->Opened == std::vector<std::string>{"NewLevelPanel"};
            EXPECT_EQ(opened, c.opens && opening == 0) << "opening " << opening;
            ui->Close<MainPanel>();
            Frames(1);
        }
    }
    // Levels that never qualify leave no flag behind.
    EXPECT_FALSE(DataContral::playerData->EventNum.contains("Level0"));
    EXPECT_FALSE(DataContral::playerData->EventNum.contains("Level7"));
    EXPECT_TRUE(DataContral::playerData->EventNum.contains("Level10"));
}

TEST_F(MainPanelTest, AttackMultiplierByPointerAngle) {
    // What counts is the distance from 0 degrees on either side: 350 is 10 away and 300 is 60
    // away. Below 19 gives 1.2, below 42 gives 1, below 65 gives 0.7 and the rest 0.5. A distance
    // equal to a limit falls into the lower band, so 341, which is 19 away, gives 1 while 342
    // gives 1.2.
    const struct {
        float z, multiple;
    } cases[] = {{350, 1.2f},   {0, 1.2f},  {18.9f, 1.2f}, {342, 1.2f}, {19, 1},
                 {30, 1},       {341, 1},   {41.9f, 1},    {42, 0.7f},  {300, 0.7f},
                 {64.9f, 0.7f}, {65, 0.5f}, {90, 0.5f},    {270, 0.5f}, {295, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MainPanel::GetAttackMultiple(c.z), c.multiple) << "z = " << c.z;

    // The button reads the swinging pointer and hides the control.
    MainPanel* panel = Open(3);
    panel->ShowBattle();
    engine::Transform* point = panel->GetBattle()->Find("Multiple/Point");
    ASSERT_NE(point, nullptr);
    // Ten degrees short of a full turn, the wrapped side of the best band.
    point->SetLocalEulerAngles({0, 0, 350});
    panel->AttackBtnCB();
    EXPECT_FALSE(Shown(panel->GetBattle()));
}

TEST_F(MainPanelTest, SetMoneyRedrawsTheCounterAndRaisesOneMoneyChange) {
    MainPanel* panel = Open(1);
    EventCounter changes;
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(&changes, &EventCounter::On));
    // SetMoney takes a change, not a new total: 100 + 1400 = 1500, then 1500 - 1600 = -100. Each
    // call raises the event once.
    panel->SetMoney(1400);
    EXPECT_FLOAT_EQ(World().GetMoney(), 1500);
    EXPECT_EQ(panel->MoneyTxt->GetText(), "1.50K");
    panel->SetMoney(-1600);
    EXPECT_FLOAT_EQ(World().GetMoney(), -100) << "no lower bound: callers check prices";
    EXPECT_EQ(changes.calls, 2);
}

TEST_F(MainPanelTest, CoinShowerCreditsAtOnceAndTheCounterCatchesUpWhenTheCoinsLand) {
    MainPanel* panel = Open(1);
    EventCounter changes;
    EvtDispatcher::AddListener(Events::OnMoneyChange, Callback(&changes, &EventCounter::On));
    const engine::Vector3 from = panel->GetTransform().GetPosition();
    // The model and the event change inside this call. Only the text lags, by the 250 that the
    // coins still carry.
    panel->CreateObjEffect(from, 250, panel->GetCoinIconTra(), false);
    EXPECT_FLOAT_EQ(World().GetMoney(), 350) << "credited before any coin flies";
    EXPECT_EQ(changes.calls, 1);
    Frames(30);
    int flying = 0;
    // Coins are told from the top bar's other children by object name, and inactive ones are not
    // counted as flying.
    for (engine::Transform* child : panel->GetTop()->GetChildren())
        flying += child->GetGameObject().GetName() == "MoneyIcon" && child->GetGameObject().IsActiveSelf();
    EXPECT_GT(flying, 0) << "coins fly under the top bar";
    EXPECT_EQ(panel->MoneyTxt->GetText(), "100") << "the counter waits for the coins";
    // The model goes from 350 to 300, and the counter shows that less the 250 in flight, so 50.
    panel->SetMoney(-50);  // a purchase meanwhile shows at once, the coins still held back
    EXPECT_EQ(panel->MoneyTxt->GetText(), "50");
    Frames(90);  // 2.0 s: every coin has landed
    EXPECT_EQ(panel->MoneyTxt->GetText(), "300");
    // Two more seconds would expose a late second credit. The two events are the shower's and the
    // purchase's; landing coins raise none.
    Frames(120);
    EXPECT_FLOAT_EQ(World().GetMoney(), 300);
    EXPECT_EQ(changes.calls, 2);
}

TEST_F(MainPanelTest, CoinShowerOfAPanelClosedMidwayKeepsItsMoney) {
    MainPanel* panel = Open(1);
    panel->CreateObjEffect(engine::Vector3(0.0f), 250, panel->GetCoinIconTra(), false);
    // A third of a second in, before the coins have landed. The money is already in the world
    // model, so closing the panel cannot take it away.
    Frames(20);
    ui->Close<MainPanel>();
    Frames(120);
    EXPECT_FLOAT_EQ(World().GetMoney(), 350);
}

TEST_F(MainPanelTest, CoinShowerOfAHiddenPanelCountsNothingAsInFlight) {
    MainPanel* panel = Open(1);
    panel->CreateObjEffect(engine::Vector3(0.0f), 250, panel->GetCoinIconTra(), false);
    Frames(5);
    // With the shower stopped no coin will ever land to release the held-back 250, so hiding must
    // drop it or the counter would stay short for good.
    panel->GetGameObject().SetActive(false);  // the shower stops with the panel
    panel->GetGameObject().SetActive(true);
    EXPECT_EQ(panel->MoneyTxt->GetText(), "350");
    panel->GetGameObject().SetActive(false);
    // A shower asked of a hidden panel still credits its 50, but holds nothing back, so the
    // counter reads 400 as soon as the panel shows.
    panel->CreateObjEffect(engine::Vector3(0.0f), 50, panel->GetCoinIconTra(), false);
    panel->GetGameObject().SetActive(true);
    EXPECT_EQ(panel->MoneyTxt->GetText(), "400");
    EXPECT_FLOAT_EQ(World().GetMoney(), 400);
}

TEST_F(MainPanelTest, EvolutionWidgetFollowsTheCountUpgradesRank) {
    // A small table fixed here, so the expected numbers do not hang on the shipped tuning. Rank 0
    // aims at entry 1 and shows 7 + 1 = 8; rank 2 aims at 17 and shows 18. Rank 3 has no next
    // entry, so it keeps 18 and loses its bar and end icons.
    DataContral::Config.EvolutionaryLVs = {0, 7, 12, 17};
    const struct {
        int rank;
        const char* maxNum;
        int startIcon, endIcon;
        bool bar;
    } cases[] = {{0, "8", 0, 1, true}, {2, "18", 2, 3, true}, {3, "18", 3, -1, false}};  // count + 1
    for (const auto& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank));
        // All three upgrades get the same rank, each one level below that rank's maximum, before
        // the panel opens and reads them.
        for (BaseItemModel* m : {&World().Num, &World().Speed, &World().Income}) {
            m->Info->Rank = c.rank;
            m->Info->Lv = BaseItemModel::DefaultMaxList[static_cast<size_t>(c.rank)] - 1;
        }
        MainPanel* panel = Open(3);
        const engine::Transform& evolution = *panel->GetTransform().Find("Buttom/Evolution");
        EXPECT_EQ(TextAt(evolution, "Image/MaxNum"), c.maxNum);
        EXPECT_EQ(OnlyShownChild(*evolution.Find("StartIcons")), c.startIcon);
        EXPECT_EQ(Shown(evolution.Find("Back")), c.bar);
        EXPECT_EQ(Shown(evolution.Find("EndIcons")), c.bar);
        // At the last rank the end icons' parent is hidden, so which child is active there does
        // not matter and the -1 is not compared.
        if (c.bar) {
            EXPECT_EQ(OnlyShownChild(*evolution.Find("EndIcons")), c.endIcon);
        }
        auto* progress = evolution.Find("Back/Progress")->GetGameObject().GetComponent<engine::Image>();
        EXPECT_NEAR(progress->GetFillAmount(), World().Num.GetProgress(), 1e-5f);
        ui->Close<MainPanel>();
        Frames(1);
    }
}

TEST_F(MainPanelTest, TopBarDrawsJustAboveThePanelAfterATenthOfASecondAndAboveAllWhenShown) {
    MainPanel* panel = Open(1);
    const int order = panel->GetCurrentSortLayer();
    auto* top = panel->GetTop()->GetGameObject().GetComponent<engine::Canvas>();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(panel->GetTop()->GetGameObject().GetComponent<UIGraphicRaycaster>(), nullptr);
    // Five frames stay under the 0.1 s delay, and the two below make 7 / 60 = 0.117 s, just past
    // it. The raycaster is absent until then too.
    Frames(5);  // 0.083 s
    EXPECT_NE(top->GetSortingOrder(), order + 1);
    Frames(2);
    EXPECT_EQ(top->GetSortingOrder(), order + 1);
    auto* raycaster = panel->GetTop()->GetGameObject().GetComponent<UIGraphicRaycaster>();
    ASSERT_NE(raycaster, nullptr);
    EXPECT_FALSE(raycaster->IgnoreReversedGraphics);
    panel->ShowTop();
    EXPECT_EQ(top->GetSortingOrder(), 999);
    // Hiding returns the bar to the panel's own order, not to the order + 1 it had before ShowTop.
    panel->HideTop();
    EXPECT_EQ(top->GetSortingOrder(), order);
}

TEST_F(MainPanelTest, StartHidesTheBottomBarReadiesInputAndStartsTheLevel) {
    std::vector<int> started;
    // The fake service reports level starts here. The save record's level 6 is reported as 7,
    // counted from 1 like the titles.
    Services->OnLevelStart = [&](int level) { started.push_back(level); };
    auto* level = engine::GameObject::CreateTemplate("GameContral")->AddComponent<GameContral>();
    GameContral::Inst = level;
    auto* input = engine::GameObject::Create("InputManager")->AddComponent<InputManager>();
    MainPanel* panel = Open(6);
    panel->GetTransform().Find("Buttom/Start")->GetGameObject().GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(Shown(panel->GetButtomTra()));
    EXPECT_TRUE(input->IsReady);
    EXPECT_EQ(started, std::vector<int>{7});
    // Inst is static and would otherwise still point at this test's object when the next test
    // runs.
    GameContral::Inst = nullptr;
}

TEST_F(MainPanelTest, SkinSettingAndEvolutionButtonsOpenTheirPanels) {
    MainPanel* panel = Open(3);
    // Drops whatever opening the main panel requested, so the list holds just the three presses,
    // in press order.
    ui->Opened.clear();
    for (const char* path : {"Buttom/Skin", "Top/Setting", "Buttom/Evolution/Evolution"})
        panel->GetTransform().Find(path)->GetGameObject().GetComponent<engine::Button>()->Press();
    EXPECT_EQ(ui->Opened, (std::vector<std::string>{"SkinPanel", "SettingPanel", "EvolutionPanel"}));
}

}  // namespace
}  // namespace game::testing
