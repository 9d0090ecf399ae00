/*
 * Drives KeyValueStore and the Storage facade against real SQLite files in temporary folders:
 * prepare a file, sound or damaged, open it with the store, then compare what the store reports
 * with what a separate connection or a raw byte read finds. A file the store cannot accept must
 * end up under another name, unchanged, with one error logged, while a fresh store opens at the
 * old path. Tests that count errors per round clear the captured log first. The facade tests
 * change process-wide state, the data path and environment variables, so their fixture saves it
 * and puts it back.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/storage/Storage.h"
#include "tests/engine/storage/TempDir.h"
#include "tests/support/EngineTest.h"

namespace engine::testing {
namespace {

// Runs SQL on a separate connection, the way another tool would see the file.
std::string Query(const std::string& path, const std::string& sql) {
    // Every value is followed by '|' and rows have no separator of their own, so two rows of one
    // column read the same as one row of two: "1|2|". Several statements in one string add to the
    // same answer.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::string answer;
    sqlite3_exec(
        db, sql.c_str(),
        [](void* out, int n, char** values, char**) {
            for (int i = 0; i < n; ++i) {
                *static_cast<std::string*>(out) += (values[i] != nullptr ? values[i] : "NULL");
                *static_cast<std::string*>(out) += "|";
            }
            // Zero tells sqlite3_exec to go on; another value would stop the query after this row.
            return 0;
        },
        &answer, nullptr);
    sqlite3_close(db);
    return answer;
}

class KeyValueStoreTest : public EngineTest {
protected:
    TempDir dir;

    // A file that does not exist reads as an empty string, which is how the tests below tell that
    // there is no -wal.
    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when this returns.
    static void WriteAll(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(KeyValueStoreTest, KeysRoundTripAndDefaultsApplyOnlyToAbsentKeys) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.File("save.db")));
    EXPECT_FALSE(store.HasKey("PlayerInfo"));
    EXPECT_FALSE(store.Load("PlayerInfo").has_value());
    EXPECT_EQ(store.Load("PlayerInfo", "{}"), "{}");

    // Text that would break a spliced statement, and bytes beyond ASCII, pass through unchanged.
    const std::string key = "Zone'); DROP TABLE kv; --";
    const std::string value = std::string("{\"name\":\"\xE5\x85\xB3\xE5\x8D\xA1\",\"q\":\"'\\\"\"}");
    ASSERT_TRUE(store.Save(key, value));
    ASSERT_TRUE(store.Save("PlayerInfo", "1"));
    ASSERT_TRUE(store.Save("PlayerInfo", "2"));  // replaces
    EXPECT_TRUE(store.HasKey(key));
    EXPECT_EQ(store.Load(key, "x"), value);
    EXPECT_EQ(store.Load("PlayerInfo", "x"), "2");
    store.Close();

    // A second store object shows that the values come from the file and not from the first one's
    // memory.
    KeyValueStore again;
    ASSERT_TRUE(again.Open(dir.File("save.db")));
    EXPECT_EQ(again.Load(key, "x"), value);
    // WAL mode is recorded in the database file itself, so another connection still sees it after
    // the store has closed.
    EXPECT_EQ(Query(dir.File("save.db"), "PRAGMA journal_mode"), "wal|");
    // Two rows, not three: the second save of PlayerInfo replaced the first, and the key that
    // looks like SQL stayed plain data.
    EXPECT_EQ(Query(dir.File("save.db"), "SELECT count(*) FROM kv"), "2|");
}

TEST_F(KeyValueStoreTest, BatchWritesInOrderInOneTransaction) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.File("save.db")));
    // With B already there, the batch mixes an overwrite with two inserts. The insert and update
    // triggers together record the order whichever way the store replaces a row.
    ASSERT_TRUE(store.Save("B", "old"));
    // A trigger on another connection records the order of the writes.
    Query(dir.File("save.db"),
          "CREATE TABLE writes(key TEXT);"
          "CREATE TRIGGER wi AFTER INSERT ON kv BEGIN INSERT INTO writes VALUES(new.key); END;"
          "CREATE TRIGGER wu AFTER UPDATE ON kv BEGIN INSERT INTO writes VALUES(new.key); END;");
    ASSERT_TRUE(store.SaveBatch({{"A", "1"}, {"B", "2"}, {"C", "3"}}));
    EXPECT_EQ(Query(dir.File("save.db"), "SELECT key FROM writes ORDER BY rowid"), "A|B|C|");

    // One entry that fails (vetoed by a trigger) rolls the whole batch back.
    Query(
        dir.File("save.db"),
        "CREATE TRIGGER veto BEFORE INSERT ON kv WHEN new.key = 'bad' BEGIN SELECT RAISE(ABORT, 'no'); END;");
    // A is written before the veto hits, so finding it still at 1 shows that the rollback undid a
    // write that had already succeeded.
    EXPECT_FALSE(store.SaveBatch({{"A", "changed"}, {"bad", "x"}}));
    EXPECT_EQ(store.Load("A", ""), "1");
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_TRUE(LogHas("save: cannot write bad"));
    EXPECT_TRUE(store.Save("A", "after"));  // the store is usable after a rollback
    EXPECT_EQ(store.Load("A", ""), "after");
}

TEST_F(KeyValueStoreTest, EventsAppendInOrderWithATime) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.File("save.db")));
    ASSERT_TRUE(store.AppendEvent("level:1"));
    ASSERT_TRUE(store.AppendEvent("level:2"));
    EXPECT_EQ(store.GetEventNames(), (std::vector<std::string>{"level:1", "level:2"}));
    // The time differs on every run, so just its shape is checked: text that starts with 20, has a
    // T further on and ends in Z.
    std::string times = Query(dir.File("save.db"), "SELECT count(*) FROM events WHERE time GLOB '20*T*Z'");
    EXPECT_EQ(times, "2|");
}

TEST_F(KeyValueStoreTest, UnreadableFilesAreMovedAsideAndKept) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
        const char* tag;      // in the kept file's name
        const char* logLine;  // what the one error line says was found
    };
    const Case cases[] = {
        {"text", [](const std::string& p) { WriteAll(p, "this is not a database, it is a note\n"); },
         ".unreadable-", "is not a readable database"},
        {"random header",
         [](const std::string& p) {
             // The formula gives a fixed pattern, starting 7, 138, 18, so the bytes never form a
             // SQLite header and the case repeats exactly.
             std::string bytes(8192, '\0');
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 131 + 7) % 251);
             WriteAll(p, bytes);
         },
         ".unreadable-", "is not a readable database"},
        {"damaged pages",
         [](const std::string& p) {
             // A real database whose table pages were overwritten after the header.
             {
                 // The scope ends this store before the file is read back. Its 200 values of 500
                 // bytes make 100,000 bytes, far more than the stretch that gets overwritten.
                 KeyValueStore s;
                 s.Open(p);
                 for (int i = 0; i < 200; ++i) {
                     std::string key = "k";  // appended: gcc 12 misreports "k" + std::string
                     key += std::to_string(i);
                     s.Save(key, std::string(500, 'v'));
                 }
             }
             std::string bytes = ReadAll(p);
             // Keeps the loop below inside the string. A failed ASSERT here leaves just this
             // lambda, not the whole test.
             ASSERT_GT(bytes.size(), 12000u);
             // Starting at byte 4196 leaves the file header alone, so the file still passes for a
             // database and the fault shows up when its pages are checked. With 4096-byte pages
             // this hits page 2 from its byte 100 and page 3 up to its byte 3808.
             for (size_t i = 4096 + 100; i < 12000; ++i)
                 bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
             WriteAll(p, bytes);
         },
         ".damaged-", "failed its check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // LogErrors is expected to be 1 in every round, so entries from the round before have to
        // go.
        Log::ClearCaptured();
        TempDir caseDir;
        std::string path = caseDir.File("save.db");
        c.damage(path);
        // Read before Open, because afterwards path names the fresh file and not the damaged one.
        std::string original = ReadAll(path);

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_NE(store.GetMovedAsidePath().find(c.tag), std::string::npos) << store.GetMovedAsidePath();
        EXPECT_EQ(ReadAll(store.GetMovedAsidePath()), original);  // kept byte for byte
        EXPECT_TRUE(LogHas(c.logLine));
        EXPECT_TRUE(LogHas(store.GetMovedAsidePath()));
        EXPECT_EQ(LogErrors(), 1);
        // Moving the file aside must leave a working store: the new file takes a write and passes
        // its own check.
        EXPECT_TRUE(store.Save("k1", "fresh"));
        EXPECT_TRUE(store.CheckIntegrity());
    }
}

// The byte offset of the first page of an index, and the page size, read on a side connection.
std::pair<size_t, size_t> IndexPage(const std::string& path, const std::string& index) {
    // Cuts the answer at the first '|', so "4096|" becomes 4096. An empty answer makes stoul
    // throw, which fails the test instead of yielding a wrong offset.
    auto number = [&](const std::string& sql) {
        std::string answer = Query(path, sql);
        return static_cast<size_t>(std::stoul(answer.substr(0, answer.find('|'))));
    };
    size_t pageSize = number("PRAGMA page_size");
    size_t root = number("SELECT rootpage FROM sqlite_master WHERE name = '" + index + "'");
    // SQLite counts pages from 1: with 4096-byte pages, root page 3 starts at (3 - 1) * 4096 =
    // 8192.
    return {(root - 1) * pageSize, pageSize};
}

TEST_F(KeyValueStoreTest, DamagedKeyIndexKeepsTheOriginalAndRecoversTheRecord) {
    const std::string path = dir.File("save.db");
    const std::string player = R"({"CurrentWorldId":1,"Level":105})";
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        ASSERT_TRUE(
            s.SaveBatch({{"GameData", R"({"GameTime":7})"}, {"PlayerInfo", player}, {"Settings", "{}"}}));
        // Stored so that the recovery can be seen to carry over the events table as well as the
        // records.
        s.AppendEvent("level:1");
    }
    // Flip the key inside the index page: the table still holds the row, the index no longer
    // finds it. The quick check passes on such a file; a lookup by key misses the record.
    auto [offset, pageSize] = IndexPage(path, "sqlite_autoindex_kv_1");
    std::string bytes = ReadAll(path);
    // The key's text also stands in the table's own page, so the search starts at the index page.
    // The next line makes sure the hit lies within that page; it also fails when nothing is found,
    // since npos is the largest size_t.
    size_t at = bytes.find("PlayerInfo", offset);
    ASSERT_LT(at, offset + pageSize);
    // "QlayerInfo" still sorts between GameData and Settings, so the index stays in order and just
    // its match with the table is broken.
    bytes[at] = 'Q';
    WriteAll(path, bytes);
    // Confirms that the setup made the kind of damage a quick check lets through; otherwise the
    // test would say nothing about the deeper check in Open.
    ASSERT_EQ(Query(path, "PRAGMA quick_check"), "ok|");

    Log::ClearCaptured();
    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    ASSERT_NE(store.GetMovedAsidePath().find(".damaged-"), std::string::npos);
    EXPECT_EQ(ReadAll(store.GetMovedAsidePath()), bytes);
    EXPECT_EQ(store.Load("PlayerInfo", ""), player);
    EXPECT_EQ(store.Load("GameData", ""), R"({"GameTime":7})");
    EXPECT_EQ(store.GetEventNames(), std::vector<std::string>{"level:1"});
    EXPECT_TRUE(store.CheckIntegrity());
    // One error line has to tell both what was recovered and where the original went. Its count of
    // 3 covers the kv records; the recovered event is not in it.
    ASSERT_EQ(LogErrors(), 1);
    EXPECT_TRUE(LogHas("recovered 3 records (GameData, PlayerInfo, Settings)"));
    EXPECT_TRUE(LogHas(store.GetMovedAsidePath()));
    store.Close();
    // Looks the row up by key, the same lookup that the damaged index would have missed.
    EXPECT_EQ(Query(path, "SELECT count(*) FROM kv WHERE key = 'PlayerInfo'"), "1|");
}

TEST_F(KeyValueStoreTest, AnotherProgramsDatabaseIsKeptAsideUntouched) {
    struct Case {
        const char* name;
        const char* sql;
        bool leaveWal;  // the other program's last commits still in its -wal
    };
    // Neither a matching name nor a matching id is enough. "other kv columns" has the right table
    // name but the wrong columns, and "newer version" carries the id the store itself writes, with
    // a user_version of 99 where the store writes 1.
    const Case cases[] = {
        {"other application id",
         "PRAGMA application_id=1234; CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);", false},
        {"other tables",
         "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes(body) VALUES('x');",
         false},
        {"other kv columns", "CREATE TABLE kv(a, b); INSERT INTO kv VALUES(1, 2);", false},
        {"newer version",
         "PRAGMA application_id=1349479545; PRAGMA user_version=99; CREATE TABLE kv(key, value);", false},
        {"wal left behind",
         "PRAGMA journal_mode=WAL; CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('in the wal');",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCaptured();
        TempDir caseDir;
        const std::string path = caseDir.File("save.db");
        sqlite3* db = nullptr;
        // The last connection to close normally copies the WAL into the database and deletes it.
        // Turning that off before the close below leaves the -wal beside the file, as a killed
        // program would.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        if (c.leaveWal)
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string original = ReadAll(path);
        const std::string wal = ReadAll(path + "-wal");
        // Checks the setup both ways: there is a log where the case asks for one, and none
        // elsewhere.
        ASSERT_EQ(c.leaveWal, !wal.empty());

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        const std::string kept = store.GetMovedAsidePath();
        ASSERT_NE(kept.find(".foreign-"), std::string::npos) << kept;
        EXPECT_EQ(ReadAll(kept), original);
        // SQLite finds a log by the name of its database, so the -wal must move under the kept
        // name too. Left behind, its commits would be missing from the kept copy. In the cases
        // without a log both sides are empty.
        EXPECT_EQ(ReadAll(kept + "-wal"), wal);
        EXPECT_TRUE(LogHas("is not a Polypod save"));
        EXPECT_EQ(LogErrors(), 1);
        EXPECT_TRUE(store.Save("k", "v"));
        store.Close();
        // The new file holds the store's two tables and nothing taken over from the other program.
        EXPECT_EQ(Query(path, "SELECT group_concat(name) FROM sqlite_master WHERE type = 'table'"),
                  "kv,events|");
    }
}

TEST_F(KeyValueStoreTest, SaveFromBeforeTheMarkIsKeptAndMarked) {
    const std::string path = dir.File("save.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
                 "CREATE TABLE events(id INTEGER PRIMARY KEY, time TEXT, name TEXT);"
                 "INSERT INTO kv VALUES('PlayerInfo', '{\"Level\":4}');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // An application_id that was never set reads as 0. The notes database in the test above has 0
    // as well and is refused, so here the tables must be what gets the file accepted.
    ASSERT_EQ(Query(path, "PRAGMA application_id"), "0|");

    KeyValueStore store;
    ASSERT_TRUE(store.Open(path));
    EXPECT_TRUE(store.GetMovedAsidePath().empty());
    EXPECT_EQ(store.Load("PlayerInfo", ""), R"({"Level":4})");
    store.Close();
    EXPECT_EQ(Query(path, "PRAGMA application_id; PRAGMA user_version"), "1349479545|1|");
    EXPECT_EQ(LogErrors(), 0);
}

// The mark and the tables are written only where the file lacks them: a boot over a save that
// has them writes nothing (its log stays empty) and every kind of file comes out complete.
TEST_F(KeyValueStoreTest, OpeningWritesTheMarkAndTablesOnlyWhereTheyAreMissing) {
    struct Case {
        const char* name;
        const char* before;  // SQL run on the file first; nullptr: no file
        bool writes;
    };
    // The prepared files are in WAL mode already, so Open has no mode to change and the log shows
    // just the mark and the tables. The last case leaves out user_version, which then reads as 0,
    // below the store's 1.
    const Case cases[] = {
        {"no file yet", nullptr, true},
        {"a marked save",
         "PRAGMA journal_mode=WAL; PRAGMA application_id=1349479545; PRAGMA user_version=1;"
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
         "CREATE TABLE events(id INTEGER PRIMARY KEY, time TEXT, name TEXT);"
         "INSERT INTO kv VALUES('GameData', '{}');",
         false},
        {"marked, its events table missing",
         "PRAGMA journal_mode=WAL; PRAGMA application_id=1349479545; PRAGMA user_version=1;"
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);",
         true},
        {"marked by an older version",
         "PRAGMA journal_mode=WAL; PRAGMA application_id=1349479545;"
         "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
         "CREATE TABLE events(id INTEGER PRIMARY KEY, time TEXT, name TEXT);",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const std::string path = folder.File("save.db");
        if (c.before != nullptr) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.before, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);  // the last connection folds its log into the file and removes it
        }
        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        // Measured while the store is open, since closing it would fold the log into the file. The
        // error_code form does not throw when there is no -wal, so a missing log and an empty one
        // both count as nothing written.
        std::error_code ec;
        const auto logged = std::filesystem::file_size(path + "-wal", ec);
        EXPECT_EQ(!ec && logged > 0, c.writes);
        // One write to each table shows that both are there, also where events was missing before.
        EXPECT_TRUE(store.AppendEvent("opened"));
        EXPECT_TRUE(store.Save("k", "v"));
        store.Close();
        EXPECT_TRUE(store.GetMovedAsidePath().empty());
        EXPECT_EQ(Query(path, "PRAGMA application_id; PRAGMA user_version"), "1349479545|1|");
        EXPECT_EQ(Query(path, "SELECT name FROM events; SELECT value FROM kv WHERE key = 'k'"), "opened|v|");
    }
    // The log is not cleared between the rounds, so this one check covers all of them.
    EXPECT_EQ(LogErrors(), 0);
}

// The counterpart of the damage tests: an ordinary close and reopen must not trip the checks in
// Open.
TEST_F(KeyValueStoreTest, HealthyFileIsNotMovedAside) {
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(dir.File("save.db")));
        s.Save("k", "v");
    }
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.File("save.db")));
    EXPECT_TRUE(store.GetMovedAsidePath().empty());
    EXPECT_EQ(store.Load("k", ""), "v");
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(KeyValueStoreTest, ClosedStoreFindsNothingAndRefusesWrites) {
    KeyValueStore store;
    std::string blocker = dir.File("file");
    WriteAll(blocker, "x");
    EXPECT_FALSE(store.Open(blocker + "/save.db"));  // the folder is a file
    EXPECT_TRUE(LogHas("save: cannot"));
    // After a failed Open the store stays closed, and calls on it must answer "absent" or false
    // instead of failing harder.
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.Save("k", "v"));
    // The file that stood in the way must not be replaced or cut short by the attempt.
    EXPECT_EQ(ReadAll(blocker), "x");
}

class StorageFacadeTest : public KeyValueStoreTest {
protected:
    void SetUp() override {
        // The base is set up first here and torn down last below, so the saving and restoring of
        // this fixture happens while the engine fixture is in place.
        KeyValueStoreTest::SetUp();
        saved = Application::GetPersistentDataPath();
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to empty text, so that
            // TearDown can unset it again. The text is copied because a later setenv may
            // invalidate the pointer from getenv.
            env.emplace_back(name, v != nullptr ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        Application::SetPersistentDataPath(saved);
        for (auto& [name, value] : env) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
        KeyValueStoreTest::TearDown();
    }
    std::string saved;
    std::vector<std::pair<const char*, std::optional<std::string>>> env;
};

TEST_F(StorageFacadeTest, DataDirectoryFollowsTheDataDirOptionThenXdgThenHome) {
    setenv("HOME", "/home/someone", 1);
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    Application::SetPersistentDataPath("/games/saves");
    EXPECT_EQ(Storage::GetDefaultPath(), "/games/saves/save.db");
    // "." counts as no folder chosen, so the environment decides. The polypod subfolder is added
    // there, while a chosen folder holds save.db directly.
    Application::SetPersistentDataPath(".");
    EXPECT_EQ(Storage::GetDefaultPath(), "/xdg/data/polypod/save.db");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
    EXPECT_EQ(Storage::GetDefaultPath(), "/home/someone/.local/share/polypod/save.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Storage::GetDefaultPath(), "/home/someone/.local/share/polypod/save.db");
}

TEST_F(StorageFacadeTest, OpensLazilyAtTheCurrentPathAndClosesOnEngineReset) {
    Application::SetPersistentDataPath(dir.File("a"));
    // Nothing opens the store beforehand: the first Save does, at the path set at that moment.
    ASSERT_TRUE(Storage::Save("k", "in a"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("a/save.db")));
    // The reset must drop the open store; if it stayed open, HasKey below would still find k from
    // folder a.
    Engine::Reset();
    Application::SetPersistentDataPath(dir.File("b"));
    EXPECT_FALSE(Storage::HasKey("k"));
    // Close has the same effect without a reset: the Load below opens folder a again and finds the
    // value saved at the start.
    Storage::Close();
    Application::SetPersistentDataPath(dir.File("a"));
    EXPECT_EQ(Storage::Load("k", ""), "in a");
}

}  // namespace
}  // namespace engine::testing
