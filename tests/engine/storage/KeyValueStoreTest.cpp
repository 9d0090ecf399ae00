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

class KeyValueStoreTest : public EngineTest {
protected:
    TempDir dir;

    static std::string ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void WriteAll(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Runs SQL on a separate connection, the way another tool would see the file.
    static std::string Query(const std::string& path, const std::string& sql) {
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
                return 0;
            },
            &answer, nullptr);
        sqlite3_close(db);
        return answer;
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

    KeyValueStore again;
    ASSERT_TRUE(again.Open(dir.File("save.db")));
    EXPECT_EQ(again.Load(key, "x"), value);
    EXPECT_EQ(Query(dir.File("save.db"), "PRAGMA journal_mode"), "wal|");
    EXPECT_EQ(Query(dir.File("save.db"), "SELECT count(*) FROM kv"), "2|");
}

TEST_F(KeyValueStoreTest, BatchWritesInOrderInOneTransaction) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir.File("save.db")));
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
    std::string times = Query(dir.File("save.db"), "SELECT count(*) FROM events WHERE time GLOB '20*T*Z'");
    EXPECT_EQ(times, "2|");
}

TEST_F(KeyValueStoreTest, UnreadableFilesAreMovedAsideAndKept) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    const Case cases[] = {
        {"text", [](const std::string& p) { WriteAll(p, "this is not a database, it is a note\n"); }},
        {"random header",
         [](const std::string& p) {
             std::string bytes(8192, '\0');
             for (size_t i = 0; i < bytes.size(); ++i)
                 bytes[i] = static_cast<char>((i * 131 + 7) % 251);
             WriteAll(p, bytes);
         }},
        {"damaged pages",
         [](const std::string& p) {
             // A real database whose table pages were overwritten after the header.
             {
                 KeyValueStore s;
                 s.Open(p);
                 for (int i = 0; i < 200; ++i) {
                     std::string key = "k";  // appended: gcc 12 misreports "k" + std::string
                     key += std::to_string(i);
                     s.Save(key, std::string(500, 'v'));
                 }
             }
             std::string bytes = ReadAll(p);
             ASSERT_GT(bytes.size(), 12000u);
             for (size_t i = 4096 + 100; i < 12000; ++i)
                 bytes[i] = static_cast<char>(0xA5 ^ (i & 0xff));
             WriteAll(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCaptured();
        TempDir caseDir;
        std::string path = caseDir.File("save.db");
        c.damage(path);
        std::string original = ReadAll(path);

        KeyValueStore store;
        ASSERT_TRUE(store.Open(path));
        ASSERT_FALSE(store.GetMovedAsidePath().empty());
        EXPECT_EQ(ReadAll(store.GetMovedAsidePath()), original);  // kept byte for byte
        EXPECT_TRUE(LogHas("is not a readable database"));
        EXPECT_TRUE(LogHas(store.GetMovedAsidePath()));
        EXPECT_FALSE(store.HasKey("k1"));  // a fresh store: the game starts from defaults
        EXPECT_TRUE(store.Save("k1", "fresh"));
        EXPECT_TRUE(store.CheckIntegrity());
    }
}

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
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_FALSE(store.Save("k", "v"));
    EXPECT_EQ(ReadAll(blocker), "x");
}

class StorageFacadeTest : public KeyValueStoreTest {
protected:
    void SetUp() override {
        KeyValueStoreTest::SetUp();
        saved = Application::GetPersistentDataPath();
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* v = std::getenv(name);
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
    Application::SetPersistentDataPath(".");
    EXPECT_EQ(Storage::GetDefaultPath(), "/xdg/data/polypod/save.db");
    setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored
    EXPECT_EQ(Storage::GetDefaultPath(), "/home/someone/.local/share/polypod/save.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Storage::GetDefaultPath(), "/home/someone/.local/share/polypod/save.db");
}

TEST_F(StorageFacadeTest, OpensLazilyAtTheCurrentPathAndClosesOnEngineReset) {
    Application::SetPersistentDataPath(dir.File("a"));
    ASSERT_TRUE(Storage::Save("k", "in a"));
    EXPECT_TRUE(std::filesystem::exists(dir.File("a/save.db")));
    Engine::Reset();
    Application::SetPersistentDataPath(dir.File("b"));
    EXPECT_FALSE(Storage::HasKey("k"));
    Storage::Close();
    Application::SetPersistentDataPath(dir.File("a"));
    EXPECT_EQ(Storage::Load("k", ""), "in a");
}

}  // namespace
}  // namespace engine::testing
