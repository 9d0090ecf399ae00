/*
 * Checks how the records pass between memory and the SQLite save file: first-start defaults,
 * stored JSON laid over defaults, repair of damaged fields, and what gets written and in which
 * order. Several tests store raw JSON through engine::Storage, call DataContral::LoadRecords and
 * compare the resulting records, while the overlay test calls PlayerInfo::Fill directly.
 * DataContral::ResetForTests plays the part of a restart, dropping the records in memory while the
 * file stays. A second SQLite connection reads the file independently of the engine's store.
 */
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/storage/Storage.h"
#include "tests/game/data/DataTest.h"

namespace game::testing {
namespace {

class SaveRecordsTest : public DataTest {
protected:
    // Another connection on the save file; the write log fills from triggers, in write order.
    void WatchWrites() {
        engine::Storage::GetStore();  // make sure the file and its tables exist
        // Two triggers, because a save can either insert a key or update an existing one. The
        // final DELETE clears entries left by an earlier watch, so Writes() starts out empty.
        Sql("CREATE TABLE IF NOT EXISTS writes(key TEXT);"
            "CREATE TRIGGER IF NOT EXISTS wi AFTER INSERT ON kv BEGIN INSERT INTO writes VALUES(new.key); "
            "END;"
            "CREATE TRIGGER IF NOT EXISTS wu AFTER UPDATE ON kv BEGIN INSERT INTO writes VALUES(new.key); "
            "END;"
            "DELETE FROM writes;");
    }
    // Row IDs grow with each insert here, so sorting by them gives the order of writing. Each key
    // is followed by a bar, as in "PlayerInfo|GameData|".
    std::string Writes() { return Sql("SELECT key FROM writes ORDER BY rowid"); }
    // The store keeps aside a file holding tables that are not its own, so the watch goes before
    // the store is opened again.
    void StopWatching() { Sql("DROP TRIGGER wi; DROP TRIGGER wu; DROP TABLE writes;"); }
    // Runs one or more statements on a connection of its own, opened and closed within the call.
    // All columns of all rows are joined into one string with a bar after each value, so a count
    // of zero reads "0|" and a result without rows is empty.
    std::string Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(SavePath().c_str(), &db);
        std::string out;
        // The callback captures nothing, so it converts to the plain function pointer SQLite
        // expects; the output string reaches it through the void pointer.
        sqlite3_exec(
            db, sql.c_str(),
            [](void* o, int n, char** v, char**) {
                for (int i = 0; i < n; ++i)
                    *static_cast<std::string*>(o) += std::string(v[i] ? v[i] : "NULL") + "|";
                // Any other return value would make sqlite3_exec stop after this row.
                return 0;
            },
            &out, nullptr);
        sqlite3_close(db);
        return out;
    }
};

TEST_F(SaveRecordsTest, BaseInitDefaultIsNotImplemented) {
    BaseSaveInfo base;
    try {
        base.InitDefault();
        // Without this line the test would pass with nothing checked if InitDefault returned
        // normally.
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "BaseSaveInfo.InitDefault Not impl!");
    }
}

TEST_F(SaveRecordsTest, FirstStartWritesBothDefaultRecords) {
    DataContral::LoadRecords();
    EXPECT_TRUE(engine::Storage::HasKey("GameData"));
    EXPECT_TRUE(engine::Storage::HasKey("PlayerInfo"));
    const PlayerInfo& p = *DataContral::playerData;
    // World IDs count from 1, so this names WorldInfos[0], the single world of a new save.
    EXPECT_EQ(p.CurrentWorldId, 1);
    ASSERT_EQ(p.WorldInfos.size(), 1u);
    const WorldInfo& w = p.WorldInfos[0];
    EXPECT_EQ(w.Money, 100);
    for (const BaseItemInfo* item : {&w.Speed, &w.Num, &w.Width}) {
        EXPECT_EQ(item->Rank, 0);
        EXPECT_EQ(item->Lv, 0);
    }
    EXPECT_EQ(w.SkinStates,
              (std::vector<bool>{true, false, false, false, false, false, false, false, false}));
    EXPECT_EQ(p.Level, 0);
    // True only through the first-start path; a stored record that lacks the flag loads it as
    // false, as the overlay test checks.
    EXPECT_TRUE(p.ShowNewPlayerTutorial) << "a brand-new player sees the first-run tutorial";
    EXPECT_TRUE(p.IsFristOrder);
    EXPECT_EQ(p.OfflineTime, 0);
    EXPECT_EQ(DataContral::gameData->GameTime, 0);
    ASSERT_EQ(DataContral::Player->WorldModels.size(), 1u);
    // Compares addresses: the getter must hand out the saved record itself, or changes made
    // through it would be lost on saving.
    EXPECT_EQ(&DataContral::GetCurrentWorldData(), &DataContral::playerData->WorldInfos[0]);

    // Stored as JSON whose keys are the field names, in declaration order.
    EXPECT_EQ(engine::Storage::Load("GameData", ""), R"({"GameTime":0})");
    // Compared as exact text, so renaming, reordering or adding a field fails here. A renamed
    // field would no longer be found in saves that already exist.
    EXPECT_EQ(engine::Storage::Load("PlayerInfo", ""),
              R"({"CurrentWorldId":1,"WorldInfos":[{"Money":100.0,"Speed":{"Rank":0,"Lv":0},)"
              R"("Num":{"Rank":0,"Lv":0},"Width":{"Rank":0,"Lv":0},)"
              R"("SkinStates":[true,false,false,false,false,false,false,false,false],)"
              R"("UnlockProgress":0.0,"CurrentSkinIndex":0}],"ShowNewPlayerTutorial":true,)"
              R"("OfflineTime":0,"IsFristOrder":true,"Level":0,"HouseData":{},"EventNum":{}})");
}

// Each case fills a new PlayerInfo from stored text and checks both the fields the text sets and
// those it leaves alone.
TEST_F(SaveRecordsTest, StoredRecordsOverlayTheDefaults) {
    struct Case {
        const char* name;
        const char* stored;
        std::function<void(const PlayerInfo&)> check;
        // Off by default, so a case that expects no complaint also fails if Fill logs an error.
        bool logsError = false;
    };
    const std::vector<bool> defaultSkins{true, false, false, false, false, false, false, false, false};
    const Case cases[] = {
        {"empty skin list keeps the nine defaults", R"({"WorldInfos":[{"Money":5,"SkinStates":[]}]})",
         [&](const PlayerInfo& p) {
             EXPECT_EQ(p.WorldInfos[0].Money, 5);
             // An empty list is treated like an absent one, otherwise the player would have no
             // skins at all.
             EXPECT_EQ(p.WorldInfos[0].SkinStates, defaultSkins);
         }},
        {"a stored skin list replaces the default, whatever its length",
         R"({"WorldInfos":[{"SkinStates":[true,true,false]}]})",
         [](const PlayerInfo& p) {
             // A list with entries is taken whole, not merged: the result has three entries and
             // the other six defaults are gone.
             EXPECT_EQ(p.WorldInfos[0].SkinStates, (std::vector<bool>{true, true, false}));
         }},
        {"two worlds, both overlaid",
         R"({"CurrentWorldId":2,"WorldInfos":[{"Money":5},{"Money":7,"Num":{"Lv":3}}]})",
         [&](const PlayerInfo& p) {
             ASSERT_EQ(p.WorldInfos.size(), 2u);
             EXPECT_EQ(p.WorldInfos[0].Money, 5);
             EXPECT_EQ(p.WorldInfos[1].Money, 7);
             EXPECT_EQ(p.WorldInfos[1].Num.Lv, 3);
             // Defaults are built for one world only, so a second stored world needs its own
             // defaults before its fields are laid over them.
             EXPECT_EQ(p.WorldInfos[1].SkinStates, defaultSkins);  // the appended world was defaulted first
             EXPECT_EQ(p.CurrentWorldId, 2);
         }},
        {"speed level 12 in a fresh upgrade record", R"({"WorldInfos":[{"Speed":{"Rank":2,"Lv":12}}]})",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.WorldInfos[0].Speed.Lv, 12);
             EXPECT_EQ(p.WorldInfos[0].Speed.Rank, 2);
             // Upgrades missing from the stored world stay at their defaults, just as the money
             // does.
             EXPECT_EQ(p.WorldInfos[0].Num.Lv, 0);
             EXPECT_EQ(p.WorldInfos[0].Money, 100);
         }},
        {"empty stored world list keeps the default world", R"({"Level":9,"WorldInfos":[]})",
         [](const PlayerInfo& p) {
             // The list must not become empty, because the current world ID has to name an
             // existing world.
             ASSERT_EQ(p.WorldInfos.size(), 1u);
             EXPECT_EQ(p.WorldInfos[0].Money, 100);
             EXPECT_EQ(p.Level, 9);
         }},
        {"absent and null fields keep their defaults",
         R"({"CurrentWorldId":null,"WorldInfos":[{"Speed":null,"Money":null}],"HouseData":null})",
         [](const PlayerInfo& p) {
             // A null is treated as an absent field at each depth: in the record, in a world and
             // in place of a whole map.
             EXPECT_EQ(p.CurrentWorldId, 1);
             EXPECT_EQ(p.WorldInfos[0].Money, 100);
             EXPECT_TRUE(p.HouseData.empty());
             EXPECT_TRUE(p.IsFristOrder);
             EXPECT_FALSE(p.ShowNewPlayerTutorial) << "an older save without the flag shows no tutorial";
         }},
        {"scalars and maps take the stored values",
         R"({"ShowNewPlayerTutorial":true,"OfflineTime":638500000000000000,"IsFristOrder":false,"Level":41,)"
         R"("HouseData":{"Zone1":30},"EventNum":{"Level10":true}})",
         [](const PlayerInfo& p) {
             EXPECT_TRUE(p.ShowNewPlayerTutorial);
             // This value does not fit in 32 bits, so the field and its parsing need a 64-bit
             // integer.
             EXPECT_EQ(p.OfflineTime, 638500000000000000);
             EXPECT_FALSE(p.IsFristOrder);
             EXPECT_EQ(p.Level, 41);
             EXPECT_EQ(p.HouseData, (std::map<std::string, int>{{"Zone1", 30}}));
             EXPECT_EQ(p.EventNum, (std::map<std::string, bool>{{"Level10", true}}));
         }},
        {"values of the wrong kind keep the default and are reported",
         R"({"Level":"nine","IsFristOrder":0,"WorldInfos":[{"Money":"lots","Num":[1]}],"HouseData":{"a":1,"b":"x"}})",
         [](const PlayerInfo& p) {
             EXPECT_EQ(p.Level, 0);
             // The stored 0 is a number and is not converted to false, so the default of true
             // stays.
             EXPECT_TRUE(p.IsFristOrder);
             EXPECT_EQ(p.WorldInfos[0].Money, 100);
             EXPECT_EQ(p.WorldInfos[0].Num.Lv, 0);
             // Maps are checked entry by entry: "b" is dropped for its text value while "a" is
             // kept.
             EXPECT_EQ(p.HouseData, (std::map<std::string, int>{{"a", 1}}));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case logged, so the error count belongs to this case alone.
        engine::Log::ClearCaptured();
        PlayerInfo p;
        // Fill is called without InitDefault before it, yet the checks find the defaults in the
        // fields that were not stored.
        p.Fill(nlohmann::json::parse(c.stored));
        c.check(p);
        EXPECT_EQ(LogErrors() > 0, c.logsError);
    }
    // Reads the log left by the last case, so the case with values of the wrong kind has to stay
    // at the end of the table.
    EXPECT_TRUE(LogHas("save: PlayerInfo.WorldInfos[0].Money is not a finite number"));
}

TEST_F(SaveRecordsTest, SavingWritesPlayerInfoBeforeGameDataAndLoadingWritesNothing) {
    DataContral::LoadRecords();  // first start: both written
    // Starts after the first load, whose own writes of the default records would otherwise be in
    // the list.
    WatchWrites();
    DataContral::playerData->Level = 3;
    DataContral::playerData->WorldInfos[0].UnlockProgress = 0.2f;
    DataContral::gameData->GameTime = 77;
    DataContral::SaveData();
    EXPECT_EQ(Writes(), "PlayerInfo|GameData|Settings|");
    StopWatching();

    DataContral::ResetForTests();  // as at the next boot
    // Sets the watch up again with an empty log, so a write made by the load itself would show up.
    WatchWrites();
    DataContral::LoadRecords();
    EXPECT_EQ(Writes(), "");
    EXPECT_EQ(DataContral::playerData->Level, 3);
    // Exact comparison is intended: the text in the file must carry enough digits to give the same
    // float back.
    EXPECT_EQ(DataContral::playerData->WorldInfos[0].UnlockProgress, 0.2f);  // floats come back exact
    EXPECT_EQ(DataContral::gameData->GameTime, 77);
}

TEST_F(SaveRecordsTest, SettingsLiveUnderTheirOwnKeyAndComeBack) {
    // Stored before the first load, so LoadRecords finds progress but no settings and must supply
    // the settings' defaults.
    engine::Storage::Save("PlayerInfo", R"({"Level":5})");  // a save from before settings existed
    DataContral::LoadRecords();
    const GameSettings& fresh = *DataContral::settings;
    EXPECT_EQ(fresh.Language, "");
    EXPECT_TRUE(fresh.Sound && fresh.Music && fresh.Vibration);
    // Three fields move away from their defaults and Sound does not, so the reload shows both
    // kinds coming back.
    DataContral::settings->Language = "zh";
    DataContral::settings->Palette = 1;
    DataContral::settings->Music = false;
    DataContral::SaveData();

    DataContral::ResetForTests();
    DataContral::LoadRecords();
    EXPECT_EQ(DataContral::settings->Language, "zh");
    EXPECT_EQ(DataContral::settings->Palette, 1);
    EXPECT_FALSE(DataContral::settings->Music);
    EXPECT_TRUE(DataContral::settings->Sound);
    EXPECT_EQ(DataContral::playerData->Level, 5);
    // The progress records keep exactly their own fields.
    EXPECT_EQ(
        Sql("SELECT count(*) FROM kv WHERE key IN ('PlayerInfo','GameData') AND value LIKE '%Language%'"),
        "0|");

    // Written straight to the key, with no SaveData afterwards that would put the settings in
    // memory over it.
    engine::Storage::Save("Settings", R"({"Language":7})");
    DataContral::ResetForTests();
    DataContral::LoadRecords();
    EXPECT_EQ(DataContral::settings->Language, "");
    EXPECT_TRUE(LogHas("save: Settings.Language is not a text; keeping the default"));
}

TEST_F(SaveRecordsTest, SaveDataWritesOnlyTheRecordsThatAreSet) {
    WatchWrites();
    // LoadRecords has not run, so no record is set and the save must pass over each of them
    // without writing.
    DataContral::SaveData();
    EXPECT_EQ(Writes(), "");
    // Sets this one record by hand; the player and settings records stay unset and must not appear
    // among the writes.
    DataContral::gameData = std::make_unique<GameData>();
    DataContral::gameData->InitDefault();
    DataContral::SaveData();
    EXPECT_EQ(Writes(), "GameData|");
}

TEST_F(SaveRecordsTest, StoredTextThatIsNotJsonIsKeptAndTheGameStartsFromDefaults) {
    // Cut off in the middle of a key, so parsing fails as a whole. The level of 12 is not
    // salvaged; the new game starts at 0.
    engine::Storage::Save("PlayerInfo", "{\"Level\": 12, \"WorldInf");
    DataContral::LoadRecords();
    EXPECT_EQ(DataContral::playerData->Level, 0);
    EXPECT_TRUE(LogHas("save: the stored PlayerInfo is not JSON; kept under PlayerInfo.unreadable-"));
    // The key ends in a varying suffix, hence the pattern. The bar at the end of the expected text
    // comes from Sql().
    std::string kept = Sql("SELECT value FROM kv WHERE key LIKE 'PlayerInfo.unreadable-%'");
    EXPECT_EQ(kept, "{\"Level\": 12, \"WorldInf|");
}

// A stored record whose fields are out of range loads clamped, and the text as it was stored is
// kept under its own key before the next save can overwrite it.
TEST_F(SaveRecordsTest, OutOfRangeFieldsAreClampedAndTheOriginalIsKept) {
    struct Case {
        const char* key;
        const char* stored;
        const char* logged;
        std::function<void()> check;
    };
    const WorldInfo* w = nullptr;
    // Looked up inside each check, since every case loads new records and a pointer from the case
    // before would be stale.
    auto world = [&] { w = &DataContral::playerData->WorldInfos[0]; };
    const Case cases[] = {
        {"PlayerInfo", R"({"Level":2147483647})",
         "PlayerInfo.Level 2147483647 is out of range; using 1000000",
         [] { EXPECT_EQ(DataContral::playerData->Level, PlayerInfo::MaxLevel); }},
        {"PlayerInfo", R"({"Level":-3})", "PlayerInfo.Level -3 is out of range; using 0",
         [] { EXPECT_EQ(DataContral::playerData->Level, 0); }},
        {"PlayerInfo", R"({"Level":"4"})", "PlayerInfo.Level is not an integer",
         [] { EXPECT_EQ(DataContral::playerData->Level, 0); }},
        {"PlayerInfo", R"({"CurrentWorldId":4})", "CurrentWorldId 4 names no saved world; using world 1",
         [] { EXPECT_EQ(DataContral::playerData->CurrentWorldId, 1); }},
        {"PlayerInfo", R"({"WorldInfos":[{"Num":{"Rank":2147483647,"Lv":99},"Speed":{"Rank":-1}}]})",
         "WorldInfos[0].Num.Rank 2147483647 is out of range; using 7",
         [&] {
             world();
             // Rank and level are limited separately, to the last rank, 7, and the highest level
             // cap, 35; a negative rank becomes 0.
             EXPECT_EQ(w->Num.Rank, 7);
             EXPECT_EQ(w->Num.Lv, 35);
             EXPECT_EQ(w->Speed.Rank, 0);
         }},
        {"PlayerInfo", R"({"WorldInfos":[{"Money":1e39,"UnlockProgress":3}]})", "WorldInfos[0].Money",
         [&] {
             world();
             // 1e39 is a valid double in the JSON but beyond the largest float, about 3.4e38, so
             // it has to be limited before it is narrowed.
             EXPECT_EQ(w->Money, WorldInfo::MaxMoney);
             EXPECT_EQ(w->UnlockProgress, 1.0f);
         }},
        {"PlayerInfo", R"({"WorldInfos":[{"Money":-5,"CurrentSkinIndex":12}]})",
         "CurrentSkinIndex 12 names no skin",
         [&] {
             world();
             EXPECT_EQ(w->Money, 0.0f);
             // An index is not clamped to the nearest end: 12 falls back to skin 0, not to the
             // last skin, whereas negative money is raised to the lower limit.
             EXPECT_EQ(w->CurrentSkinIndex, 0);
         }},
        {"GameData", R"({"GameTime":-1})", "GameData.GameTime -1 is out of range",
         [] { EXPECT_EQ(DataContral::gameData->GameTime, 0); }},
        {"Settings", R"({"Palette":7,"Sound":false})", "Settings.Palette 7 is out of range; using 1",
         [] {
             EXPECT_EQ(DataContral::settings->Palette, 1);
             EXPECT_FALSE(DataContral::settings->Sound);  // the sound fields stay as stored
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DataContral::ResetForTests();
        // Removes the file as well, because several cases use the same key and the originals they
        // kept would otherwise add up in the queries below.
        std::filesystem::remove_all(std::filesystem::path(SavePath()).parent_path());
        engine::Storage::Save(c.key, c.stored);
        engine::Log::ClearCaptured();
        DataContral::LoadRecords();
        c.check();
        EXPECT_TRUE(LogHas(c.logged));
        EXPECT_TRUE(LogHas(std::string("save: the stored ") + c.key + " had "));
        // The kept copy must equal the stored text exactly, including the fields that were
        // repaired.
        EXPECT_EQ(Sql("SELECT value FROM kv WHERE key LIKE '" + std::string(c.key) + ".original-%'"),
                  std::string(c.stored) + "|");
        DataContral::SaveData();  // the repaired record replaces the stored one; the original stays
        EXPECT_EQ(Sql("SELECT count(*) FROM kv WHERE key LIKE '" + std::string(c.key) + ".original-%'"),
                  "1|");
    }
}

// A float that went non-finite in play is never written: the last good value is saved instead.
TEST_F(SaveRecordsTest, NonFiniteFloatsAreNeverWritten) {
    // NaN needs its own case beside the infinities: it compares false with every number, so a
    // plain range comparison does not catch it.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        DataContral::ResetForTests();
        std::filesystem::remove_all(std::filesystem::path(SavePath()).parent_path());
        // Supplies the last good values, 250 and 0.4, that the save has to fall back to.
        engine::Storage::Save("PlayerInfo", R"({"WorldInfos":[{"Money":250,"UnlockProgress":0.4}]})");
        DataContral::LoadRecords();
        WorldInfo& w = DataContral::playerData->WorldInfos[0];
        w.Money = bad;
        w.UnlockProgress = bad;
        engine::Log::ClearCaptured();
        DataContral::SaveData();
        EXPECT_TRUE(LogHas("save: WorldInfo.Money is"));
        EXPECT_EQ(w.Money, 250);  // the game plays on with the value it had
        const auto saved = nlohmann::json::parse(*engine::Storage::Load("PlayerInfo"));
        EXPECT_EQ(saved["WorldInfos"][0]["Money"], 250);
        // Compared as doubles, so the file must hold the short text 0.4. The float widened to
        // double would be about 0.400000006 and would not match.
        EXPECT_EQ(saved["WorldInfos"][0]["UnlockProgress"], 0.4);

        w.Money = 300;  // a good value written since is the one kept next time
        // This save makes 300 the value to fall back to. The next one must use it and not the 250
        // that was loaded at the start.
        DataContral::SaveData();
        w.Money = bad;
        DataContral::SaveData();
        EXPECT_EQ(nlohmann::json::parse(*engine::Storage::Load("PlayerInfo"))["WorldInfos"][0]["Money"], 300);
    }
}

TEST_F(SaveRecordsTest, CurrentWorldIdNamingNoWorldFallsBackToTheFirst) {
    // The text holds no worlds, so the record gets the single default world and ID 4 has nothing
    // to refer to.
    engine::Storage::Save("PlayerInfo", R"({"CurrentWorldId":4})");
    DataContral::LoadRecords();
    EXPECT_EQ(DataContral::playerData->CurrentWorldId, 1);
    // The repaired ID has to work in the lookup too, so the getter must return the first saved
    // world itself.
    EXPECT_EQ(&DataContral::GetCurrentWorldData(), &DataContral::playerData->WorldInfos[0]);
    EXPECT_TRUE(LogHas("CurrentWorldId 4 names no saved world"));
}

}  // namespace
}  // namespace game::testing
