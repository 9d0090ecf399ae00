/*
 * Checks upgrade ranks and levels, world evolution, skins, named player values, scene names and
 * offline pay against the shipped tables. The fixture loads the tables, then the records, then
 * installs fake services, so a test starts from default records in an empty save folder. Tests
 * change the saved records directly or through the models and read results back through either,
 * since the models work on the records themselves. The evolution tests hook the services and the
 * event dispatcher into one list of calls, which makes the order of side effects comparable.
 */
#include <set>

#include "game/data/Const.h"
#include "game/foundation/EvtDispatcher.h"
#include "tests/game/FakeServices.h"
#include "tests/game/data/DataTest.h"

namespace game::testing {
namespace {

class ProgressionTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        LoadShippedTables();
        DataContral::LoadRecords();
        Services = FakeServices::Install();
    }
    // The dispatcher is global and may hold a listener bound to this fixture object, so it is
    // reset here, before the object is destroyed.
    void TearDown() override {
        GameServices::ResetForTests();
        EvtDispatcher::ResetForTests();
        DataTest::TearDown();
    }
    std::shared_ptr<FakeServices> Services;
    WorldModel& World() { return DataContral::GetCurrentWorld(); }
    // Writes straight into the records, past the cap that AddLV keeps, to put the three upgrades
    // of the current world at the same point.
    void SetAll(int rank, int lv) {
        for (BaseItemModel* m : {&World().Num, &World().Speed, &World().Income}) {
            m->Info->Rank = rank;
            m->Info->Lv = lv;
        }
    }
};

TEST_F(ProgressionTest, WorkedValues) {
    struct Row {
        int rank, lv, maxLv;
        float progress;
        int index;
        bool canAdvanced, isMax;
    };
    // Progress and index count from the previous rank's cap. Rank 1 spans levels 5 to 10, so level
    // 7 gives (7 - 5) / (10 - 5) = 0.4 and index 2. Rank 6 spans 30 to 35, so level 35 gives 1 and
    // index 5.
    const Row rows[] = {
        {0, 0, 5, 0, 0, false, false}, {0, 5, 5, 1, 5, true, true},    {1, 7, 10, 0.4f, 2, false, false},
        {6, 35, 35, 1, 5, true, true}, {7, 35, 35, 1, 0, false, true},  // rank 7: 0/0, shown full
    };
    BaseItemInfo info;
    BaseItemModel item;
    // The item keeps a pointer to info, so the loop can change rank and level without calling Init
    // again.
    item.Init(2, &info, BaseItemModel::DefaultMaxList);
    for (const Row& r : rows) {
        SCOPED_TRACE("rank " + std::to_string(r.rank) + " lv " + std::to_string(r.lv));
        info.Rank = r.rank;
        info.Lv = r.lv;
        EXPECT_EQ(item.GetMaxLv(), r.maxLv);
        EXPECT_FLOAT_EQ(item.GetProgress(), r.progress);
        EXPECT_EQ(item.Index(), r.index);
        EXPECT_EQ(item.CanAdvanced(), r.canAdvanced);
        EXPECT_EQ(item.IsMax(), r.isMax);
        // Depends on the rank alone in these rows: true at rank 0 with level 0, yet false at rank
        // 6 even though CanAdvanced is true there.
        EXPECT_EQ(item.NeedAdvanced(), r.rank < 6);
    }
}

TEST_F(ProgressionTest, AddLvStopsAtTheRankCapAndPricesComeFromTheRow) {
    BaseItemModel& speed = World().Speed;
    const auto& rows = DataContral::GetExcleData()->m_SpeedData;
    // Two calls more than rank 0 has room for; the extra ones must leave the level at 5 without an
    // error.
    for (int i = 0; i < 7; ++i)
        speed.AddLV();
    EXPECT_EQ(speed.GetLV(), 5);  // rank 0 caps at 5
    EXPECT_EQ(speed.GetValue(), rows[5].Value);
    EXPECT_EQ(speed.GetConsume(), rows[5].Consume);
    // Advancing keeps the level at 5 and lifts the cap to 10, so the next AddLV goes through and
    // gives 6.
    speed.Advanced();
    speed.AddLV();
    EXPECT_EQ(speed.GetLV(), 6);

    BaseItemInfo info;
    BaseItemModel other;
    // An ID with no upgrade behind it still answers, with 1 for both value and price and with no
    // text.
    other.Init(9, &info, BaseItemModel::DefaultMaxList);
    EXPECT_EQ(other.GetValue(), 1);
    EXPECT_EQ(other.GetConsume(), 1);
    EXPECT_EQ(other.GetValueStr(), "");
}

TEST_F(ProgressionTest, CanUpComparesThePriceWithTheCurrentWorldsMoney) {
    BaseItemModel& num = World().Num;
    float price = num.GetConsume();
    World().SetMoney(price);
    EXPECT_TRUE(num.CanUp());
    // The comparison is inclusive: money equal to the price is enough, half a unit less is not.
    // The price must be small enough for a float to hold that half.
    World().SetMoney(price - 0.5f);
    EXPECT_FALSE(num.CanUp());
    EXPECT_EQ(DataContral::GetCurrentWorldData().Money, price - 0.5f);  // the model writes the record
}

TEST_F(ProgressionTest, ValueStrings) {
    // The plus sign goes in front whatever the sign of the number, hence "+-1%" at level 0. Level
    // 11 is past rank 0's cap of 5, which SetLV does not enforce.
    EXPECT_EQ(World().Income.GetValueStr(), "+-1%");
    World().Income.SetLV(11);
    EXPECT_EQ(World().Income.GetValueStr(), "+10%");
    EXPECT_EQ(World().Num.GetValueStr(), "");
    // Speed: the UI root's number formatting of Value - 10.
    std::vector<std::pair<double, int>> asked;
    // Returns a fixed marker, so "+N" below shows that the model adds the plus sign and takes the
    // rest from the service. It captures a local by reference and must not be called after this
    // test body ends.
    Services->OnGetNumStr = [&](double num, int index) {
        asked.emplace_back(num, index);
        return std::string("N");
    };
    EXPECT_EQ(World().Speed.GetValueStr(), "+N");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_DOUBLE_EQ(asked[0].first, static_cast<double>(World().Speed.GetValue()) - 10);
    EXPECT_EQ(asked[0].second, 0);
}

// Asking a world for its progress can itself advance the upgrades. This fixture logs what that
// sets off, in order, so that a test can tell one evolution from none or from two.
class EvolutionTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        Services->OnRefreshEvolutionProgress = [this] {
            calls.push_back("refresh");
            // Asks for progress again from inside the first GetProgress call. The ranks must
            // already be raised by then, or the nested call would find all three upgrades full and
            // advance them a second time.
            refreshedProgress = World().GetProgress();  // the main panel asks again
        };
        EvtDispatcher::AddListener(Events::OnAdvanced, Callback(this, &EvolutionTest::OnAdvanced));
        Services->OnOpenEvolutionPanel = [this](bool isUnlock) {
            calls.push_back(isUnlock ? "panel(unlock)" : "panel(view)");
        };
    }
    void OnAdvanced(const ObjectArray&) { calls.push_back("advanced"); }
    std::vector<std::string> calls;
    // Progress is not negative in these tests, so -1 means the refresh hook has not run.
    float refreshedProgress = -1;
};

TEST_F(EvolutionTest, AllThreeAtTheirCapAdvanceTogetherExactlyOnce) {
    SetAll(0, 5);
    // The call returns the full value it found, although the ranks have moved on by the time it
    // returns. Level 5 is the start of rank 1's span of 5 to 10, so the nested call and the next
    // one both give 0.
    EXPECT_FLOAT_EQ(World().GetProgress(), 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "advanced", "panel(unlock)"}));
    EXPECT_FLOAT_EQ(refreshedProgress, 0);
    for (BaseItemModel* m : {&World().Num, &World().Speed, &World().Income})
        EXPECT_EQ(m->GetRank(), 1);
    calls.clear();
    EXPECT_FLOAT_EQ(World().GetProgress(), 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EvolutionTest, NothingAdvancesUntilTheLastUpgradeReachesItsCap) {
    SetAll(2, 15);
    World().Income.SetLV(13);
    // Rank 2 spans levels 10 to 15, so level 13 gives 3 / 5 = 0.6 while the other two are full;
    // the world's progress is the mean of the three.
    EXPECT_FLOAT_EQ(World().GetProgress(), (1 + 1 + 0.6f) / 3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(World().Num.GetRank(), 2);
    World().Income.AddLV();
    World().Income.AddLV();
    // Two more levels bring income from 13 to 15, and this query, not AddLV, is what triggers the
    // evolution.
    EXPECT_FLOAT_EQ(World().GetProgress(), 1);
    EXPECT_EQ(World().Income.GetRank(), 3);
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(EvolutionTest, TheLastRankNeverAdvances) {
    SetAll(7, 35);
    // Rank 7 has an empty span, 35 to 35, and counts as full. Full progress alone must therefore
    // not be taken as permission to advance.
    EXPECT_FLOAT_EQ(World().GetProgress(), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(World().Num.GetRank(), 7);
    World().Num.AddLV();
    EXPECT_EQ(World().Num.GetLV(), 35);
}

TEST_F(ProgressionTest, SkinsUnlockAndTheFirstLockedOneResetsProgress) {
    WorldInfo& info = DataContral::GetCurrentWorldData();
    info.SkinStates = {true, true, false, false};
    info.UnlockProgress = 0.6f;
    EXPECT_EQ(World().GetLockFirstSkinINdex(), 2);
    EXPECT_FALSE(World().IsAllSkinUnlock());
    World().UnlockSkin(3);  // not the first locked one
    EXPECT_EQ(info.UnlockProgress, 0.6f);
    World().UnlockSkin(2);
    EXPECT_EQ(info.UnlockProgress, 0);
    // With no locked skin left the index is -1, so callers must test for it before using it.
    EXPECT_EQ(World().GetLockFirstSkinINdex(), -1);
    EXPECT_TRUE(World().IsAllSkinUnlock());
    // An empty list has no locked skin in it and so counts as fully unlocked.
    info.SkinStates.clear();
    EXPECT_TRUE(World().IsAllSkinUnlock());
}

TEST_F(ProgressionTest, RandomLockedSkinIsOneOfTheLockedOnes) {
    DataContral::GetCurrentWorldData().SkinStates = {true, false, true, false, true};
    std::set<int> seen;
    // With an even choice between two skins, 200 draws make missing one of them practically
    // impossible, so the exact set can be compared.
    for (int i = 0; i < 200; ++i)
        seen.insert(World().GetRandomLockSkinIndex());
    EXPECT_EQ(seen, (std::set<int>{1, 3}));
}

TEST_F(ProgressionTest, NamedValuesAndOnceOnlyFlagsLiveInTheSavedRecord) {
    PlayerModel& player = *DataContral::Player;
    EXPECT_EQ(player.LoadHouseData("Zone_A"), 0);
    // Reading an unknown name also stores it with 0; at() would throw if the entry had not been
    // created.
    EXPECT_EQ(DataContral::playerData->HouseData.at("Zone_A"), 0);
    player.SaveHouseData("Zone_A", 25);
    EXPECT_EQ(player.LoadHouseData("Zone_A"), 25);

    // The question marks the name as shown, so the first call answers false and later ones true.
    // Each name has its own flag.
    EXPECT_FALSE(player.HasShowNewLevel("Level10"));
    EXPECT_TRUE(player.HasShowNewLevel("Level10"));
    EXPECT_FALSE(player.HasShowNewLevel("Level15"));
    // The save has to come before the reset, which drops the records in memory. The player
    // reference above belongs to the old model, so the checks after loading go through
    // DataContral::Player again.
    DataContral::SaveData();
    DataContral::ResetForTests();
    DataContral::LoadRecords();
    EXPECT_TRUE(DataContral::Player->HasShowNewLevel("Level10"));
    EXPECT_EQ(DataContral::Player->LoadHouseData("Zone_A"), 25);
}

TEST_F(ProgressionTest, SceneNameFollowsTheSavedLevel) {
    // Each scene lasts five levels and the five scenes repeat every 25. Level 57 is 7 into its
    // round, and 7 / 5 rounds down to 1, the second scene.
    const std::pair<int, const char*> cases[] = {{0, "S1"},  {4, "S1"},  {5, "S2"},  {14, "S3"},
                                                 {19, "S4"}, {24, "S5"}, {25, "S1"}, {57, "S2"}};
    for (auto [level, scene] : cases) {
        DataContral::playerData->Level = level;
        EXPECT_EQ(DataContral::Player->GetSceneName(), scene) << level;
    }
}

TEST_F(ProgressionTest, ModelsCoverEverySavedWorld) {
    PlayerInfo info;
    info.Fill(nlohmann::json::parse(R"({"WorldInfos":[{"Money":1},{"Money":2},{"Money":3}]})"));
    // The model points into info instead of copying it, so info must outlive the model and its
    // world records must stay where they are.
    PlayerModel model(info);
    ASSERT_EQ(model.WorldModels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // World IDs count from 1 while the list counts from 0.
        EXPECT_EQ(model.WorldModels[i].GetID(), i + 1);
        EXPECT_EQ(model.WorldModels[i].GetMoney(), i + 1);
        // The income upgrade is stored in the record's Width field; comparing addresses proves
        // that both are one object.
        EXPECT_EQ(model.WorldModels[i].Income.Info, &info.WorldInfos[i].Width);
        EXPECT_EQ(model.WorldModels[i].Income.ID, 3);
    }
}

TEST_F(ProgressionTest, DamagedSavedRanksAndLevelsDoNotReadPastTheTables) {
    BaseItemModel& speed = World().Speed;
    // Set after loading, because loading would clamp such values. Rank 12 then uses the last cap,
    // 35, and level 80 has no table row, so the value is 0.
    speed.Info->Rank = 12;
    EXPECT_EQ(speed.GetMaxLv(), 35);
    speed.Info->Lv = 80;
    EXPECT_EQ(speed.GetValue(), 0);
    // The world holds its starting money, so a missing row taken as a price of 0 would make this
    // upgrade affordable.
    EXPECT_FALSE(speed.CanUp());
    EXPECT_TRUE(LogHas("tables: no row 80 for upgrade 2"));
}

TEST_F(ProgressionTest, AFullOfflineCapPaysTwoToThreeWonLevelsAndGrowsWithIncomeAndLevel) {
    // The index stops at the last row, so level 80 has a reference win even in a shorter table.
    // The table needs at least one row, since size() - 1 would wrap on an empty one.
    const auto& levels = DataContral::GetExcleData()->m_LevelData;
    // What two hours away pay: 120 minutes at 0.08 of the rate a minute.
    const auto cap = [] { return 120 * 0.08f * DataContral::Player->GetEarningSpeed(); };
    struct Case {
        int level;
        int incomeLv;
    };
    float last = 0;
    // Each case raises the level, the income or both over the one before, which the strict
    // comparison at the end of the loop relies on.
    for (const Case c : {Case{0, 0}, Case{0, 10}, Case{29, 10}, Case{29, 20}, Case{80, 35}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", income " + std::to_string(c.incomeLv));
        DataContral::playerData->Level = c.level;
        World().Income.SetLV(c.incomeLv);
        // A won level at that point: the better of the table's reference win and a x2 block, x3
        // pointer win at the income reached.
        const float reference = levels[std::min<size_t>(c.level, levels.size() - 1)].Value;
        // For example, an income value of 1 makes the second figure (2 + 1) * 120 + 20 = 380,
        // which counts when the table's reference is lower.
        const float win = std::max(reference, (2 + World().Income.GetValue()) * 120 + 20);
        EXPECT_GE(cap(), 2 * win);
        EXPECT_LE(cap(), 3 * win);
        EXPECT_GT(cap(), last) << "a later point pays more";
        last = cap();
    }
}

}  // namespace
}  // namespace game::testing
