/*
 * Checks the way of the game's tables from bytes to usable rows: the binary decoder, the loader
 * coroutine with its table checks, the tab-separated text reader and the JSON resources config.
 * Small helpers build wire bytes by hand, from varint to tag to field to row, and Message wraps a
 * row as one entry of a table. Failure tests put a marker value in the output first, or look for
 * tables still unset, to show that a refused input changes nothing. Load tests start a routine on
 * a Runner and step frames until its callback has run, or long enough to show that it does not.
 */
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/storage/Storage.h"
#include "game/data/DataTable.h"
#include "game/data/GameConfigurationsCodec.h"
#include "game/data/GameConfigurationsHelper.h"
#include "game/data/ResourcesConfig.h"
#include "tests/game/ShippedData.h"
#include "tests/game/data/DataTest.h"

namespace game::testing {
namespace {

// Hand-made wire bytes, so the decoder is checked against the format, not against our encoder.
std::string Varint(uint64_t v) {
    std::string out;
    // Seven bits go out per byte, lowest first, with the high bit set on all but the last: 300
    // becomes AC 02. The test stands at the end of the loop so that 0 still yields one byte.
    do {
        uint8_t b = v & 0x7f;
        v >>= 7;
        out.push_back(static_cast<char>(v != 0 ? (b | 0x80) : b));
    } while (v != 0);
    return out;
}
// The field number sits above the three bits of the wire type: field 2 with type 2 is 2 * 8 + 2 =
// 18, the byte 0x12.
std::string Tag(int field, int wire) {
    return Varint(static_cast<uint64_t>(field << 3 | wire));
}
std::string IntField(int field, int32_t v) {
    return Tag(field, 0) + Varint(static_cast<uint64_t>(static_cast<int64_t>(v)));  // sign-extended
}
std::string FloatField(int field, float v) {
    char bytes[4];
    std::memcpy(bytes, &v, 4);  // the machine is little-endian, like the wire
    return Tag(field, 5) + std::string(bytes, 4);
}
// Wire type 2 carries its length in bytes before the body. The tests use the outer field number to
// choose the table: 1 is m_LevelData, 2 m_NumData, 3 m_SpeedData and 4 m_WidthData.
std::string Message(int field, const std::string& body) {
    return Tag(field, 2) + Varint(body.size()) + body;
}
// Field order inside a row: 1 is Lv, 2 is Value, 3 is Consume.
std::string Row(int32_t lv, float value, float consume) {
    return IntField(1, lv) + FloatField(2, value) + FloatField(3, consume);
}

// Has no behaviour of its own; it gives the load routines a component to run on.
class Runner : public engine::Behaviour {
    POLYPOD_COMPONENT(Runner)
};

class ConfigTablesTest : public DataTest {};

// Sign extension makes -1 a value of 64 set bits, and at seven bits a byte that takes ten bytes.
// Widened without the sign it would take five, and the bytes would not match the format.
TEST_F(ConfigTablesTest, NegativeIntIsATenByteVarint) {
    std::string lv = IntField(1, -1);
    ASSERT_EQ(lv.size(), 11u);  // tag + ten bytes
    GameConfigurations c;
    ASSERT_TRUE(GameConfigurationsCodec::Decode(Message(2, lv + FloatField(2, 2.5f) + FloatField(3, 30)), c));
    ASSERT_EQ(c.m_NumData.size(), 1u);
    EXPECT_EQ(c.m_NumData[0].Lv, -1);
    EXPECT_EQ(c.m_NumData[0].Value, 2.5f);
    EXPECT_EQ(c.m_NumData[0].Consume, 30);
    // And our encoder writes the same ten bytes.
    EXPECT_NE(GameConfigurationsCodec::Encode(c).find(lv), std::string::npos);
}

TEST_F(ConfigTablesTest, UnknownFieldsAreSkippedAndAbsentOnesReadAsZero) {
    std::string fixed64 = Tag(15, 1) + std::string(8, '\x11');
    // Unknown fields stand at both levels and in three wire types: message 7 and the fixed64 field
    // 15 beside the tables, varint 9 inside a speed row. Each must be skipped by its exact length,
    // or the fields after it would be misread. The width row has only Consume and the level row
    // only Lv.
    std::string bytes = Message(7, "ignored") + Message(3, Tag(9, 0) + Varint(5) + Row(4, 1.5f, 99)) +
                        fixed64 + Message(4, FloatField(3, 12)) + Message(1, IntField(1, 3));
    GameConfigurations c;
    ASSERT_TRUE(GameConfigurationsCodec::Decode(bytes, c));
    ASSERT_EQ(c.m_SpeedData.size(), 1u);
    EXPECT_EQ(c.m_SpeedData[0].Lv, 4);
    EXPECT_EQ(c.m_SpeedData[0].Value, 1.5f);
    EXPECT_EQ(c.m_SpeedData[0].Consume, 99);
    ASSERT_EQ(c.m_WidthData.size(), 1u);
    EXPECT_EQ(c.m_WidthData[0].Lv, 0);
    EXPECT_EQ(c.m_WidthData[0].Value, 0);
    EXPECT_EQ(c.m_WidthData[0].Consume, 12);
    ASSERT_EQ(c.m_LevelData.size(), 1u);
    EXPECT_EQ(c.m_LevelData[0].Lv, 3);
    EXPECT_TRUE(c.m_NumData.empty());
}

TEST_F(ConfigTablesTest, EmptyFileDecodesToFourEmptyTables) {
    GameConfigurations c;
    // Rows put in beforehand show that a successful decode replaces the tables and does not append
    // to them.
    c.m_NumData.resize(3);
    ASSERT_TRUE(GameConfigurationsCodec::Decode("", c));
    EXPECT_TRUE(c.m_LevelData.empty());
    EXPECT_TRUE(c.m_NumData.empty());
    EXPECT_TRUE(c.m_SpeedData.empty());
    EXPECT_TRUE(c.m_WidthData.empty());
}

TEST_F(ConfigTablesTest, RowsAreFoundByPositionNotByTheirLvField) {
    GameConfigurations c;
    // Rows numbered 7 and 3 stand at positions 0 and 1.
    ASSERT_TRUE(
        GameConfigurationsCodec::Decode(Message(2, Row(7, 10, 100)) + Message(2, Row(3, 20, 200)), c));
    // The item model reads its rows from the tables stored here, so they must be set before
    // GetValue is called.
    DataContral::SetExcleData(c);
    BaseItemInfo info;
    BaseItemModel num;
    num.Init(1, &info, BaseItemModel::DefaultMaxList);
    EXPECT_EQ(num.GetValue(), 10);
    EXPECT_EQ(num.GetConsume(), 100);
    // The model keeps the pointer to info, so a new level shows without another Init. Level 1
    // picks the second row although that row's own Lv is 3.
    info.Lv = 1;
    EXPECT_EQ(num.GetValue(), 20);
    EXPECT_EQ(num.GetConsume(), 200);
}

TEST_F(ConfigTablesTest, BrokenBytesFailAndLeaveTheOutputAlone) {
    // The first case keeps 6 of 14 bytes: tag, length 12, the whole Lv field, the tag of Value and
    // one of its four bytes.
    const std::string cases[] = {
        Message(2, Row(1, 2, 3)).substr(0, 6),  // cut inside a row
        Tag(2, 2) + Varint(1000) + "short",     // length beyond the end
        Tag(2, 0) + "\xff\xff\xff",             // unterminated varint
        Tag(0, 0) + Varint(1),                  // field number 0
        Tag(2, 7) + "x",                        // no such wire type
    };
    for (const std::string& bytes : cases) {
        GameConfigurations c;
        // This marker row must survive, which shows that a failed decode does not clear or partly
        // fill the output.
        c.m_LevelData.push_back({42, 4.2f});
        std::string error;
        EXPECT_FALSE(GameConfigurationsCodec::Decode(bytes, c, &error));
        EXPECT_FALSE(error.empty());
        ASSERT_EQ(c.m_LevelData.size(), 1u);
        EXPECT_EQ(c.m_LevelData[0].Lv, 42);
    }
}

TEST_F(ConfigTablesTest, LoaderRoutineStoresTheTablesAndRunsTheCallback) {
    auto* runner = engine::GameObject::Create("ToolManager")->AddComponent<Runner>();
    int finished = 0;
    runner->StartCoroutine(DataContral::LoadGameConfigurations(
        engine::Application::GetStreamingAssetsPath() + "/GameConfigurations.bin", [&] { ++finished; }));
    EXPECT_EQ(DataContral::GetExcleData(), nullptr);  // the read completes on a later frame
    ASSERT_TRUE(FramesUntil([&] { return finished > 0; }, 1));
    // Checked again after the wait, since the loop above would also stop on a callback that ran
    // twice.
    EXPECT_EQ(finished, 1);
    ASSERT_NE(DataContral::GetExcleData(), nullptr);
    EXPECT_EQ(DataContral::GetExcleData()->m_NumData.size(), 36u);
    EXPECT_EQ(LogErrors(), 0);
}

// The shipped tables with one change, written as a tables file under dir; its path.
std::string ShippedTablesWith(const std::string& dir, const std::string& name,
                              const std::function<void(GameConfigurations&)>& change) {
    GameConfigurations c;
    ReadShippedTables(POLYPOD_CONTENT_DIR, c);
    // The change is made on the decoded tables and then encoded again, so the file is well-formed
    // on the wire and only the check of the values can refuse it.
    change(c);
    std::string path = dir + "/" + name + ".bin";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << GameConfigurationsCodec::Encode(c);
    return path;
}

TEST_F(ConfigTablesTest, LoaderFailuresLogAndLeaveTheTablesUnset) {
    const std::string dir = SavePath() + ".tables";
    std::filesystem::create_directories(dir);
    std::string badFile = dir + "/truncated.bin";
    // Announces a body of 50 bytes but writes only the nine of "truncated".
    std::ofstream(badFile, std::ios::binary) << Tag(2, 2) << Varint(50) << "truncated";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case pairs a path with text the log must contain, which for table faults names the
    // table and mostly the row and column. The price of -inf is both negative and not finite, and
    // is reported as not finite. Cutting m_NumData to 35 rows leaves levels 0 to 34, one short of
    // the last level needed.
    struct Case {
        std::string path;
        const char* logged;
    } cases[] = {
        {"/nonexistent/GameConfigurations.bin", "/nonexistent/GameConfigurations.bin"},
        {badFile, "not a valid GameConfigurations message"},
        {ShippedTablesWith(dir, "nan-speed", [&](auto& c) { c.m_SpeedData[4].Value = nan; }),
         "m_SpeedData row 4: Value is not a finite number"},
        {ShippedTablesWith(dir, "inf-income", [&](auto& c) { c.m_WidthData[0].Value = inf; }),
         "m_WidthData row 0: Value is not a finite number"},
        {ShippedTablesWith(dir, "inf-price", [&](auto& c) { c.m_NumData[35].Consume = -inf; }),
         "m_NumData row 35: Consume is not a finite number"},
        {ShippedTablesWith(dir, "nan-level", [&](auto& c) { c.m_LevelData[2].Value = nan; }),
         "m_LevelData row 2: Value is not a finite number"},
        {ShippedTablesWith(dir, "negative-price", [&](auto& c) { c.m_SpeedData[9].Consume = -1; }),
         "m_SpeedData row 9: Consume (a price) is negative"},
        {ShippedTablesWith(dir, "short", [&](auto& c) { c.m_NumData.resize(35); }),
         "m_NumData has 35 rows; levels 0 to 35 need 36"},
        {ShippedTablesWith(dir, "no-income", [&](auto& c) { c.m_WidthData.clear(); }),
         "m_WidthData has 0 rows"},
        {dir + "/empty.bin", "the file is empty"},
        {dir + "/folder.bin", "not a regular file"},
    };
    // The cases above hold only paths, so creating the last two entries here, before the loop, is
    // early enough. Opening the stream and writing nothing leaves an empty file.
    std::ofstream(dir + "/empty.bin");
    std::filesystem::create_directories(dir + "/folder.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this the errors of earlier cases would add up and the count of exactly one below
        // would fail from the second case on.
        engine::Log::ClearCaptured();
        auto* runner = engine::GameObject::Create("ToolManager")->AddComponent<Runner>();
        bool finished = false;
        runner->StartCoroutine(DataContral::LoadGameConfigurations(c.path, [&] { finished = true; }));
        // A callback that must not come can only be checked after giving the read some frames to
        // finish.
        Frames(5);
        EXPECT_FALSE(finished);
        EXPECT_EQ(DataContral::GetExcleData(), nullptr);
        EXPECT_EQ(LogErrors(), 1);
        EXPECT_TRUE(LogHas(c.logged));
    }
}

TEST_F(ConfigTablesTest, LoadDataReadsConfigThenTablesThenRecords) {
    auto* runner = engine::GameObject::Create("ToolManager")->AddComponent<Runner>();
    int finished = 0;
    DataContral::LoadData(*runner, [&] {
        ++finished;
        EXPECT_NE(DataContral::Player, nullptr);  // records and model are ready for the callback
    });
    EXPECT_EQ(DataContral::Config.Skins.size(), 9u);  // the tuning record loads at once
    // The player's records wait for the tables, which arrive on a later frame, so they are still
    // unset right after the call.
    EXPECT_EQ(DataContral::playerData, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return finished > 0; }, 1));
    EXPECT_EQ(finished, 1);
    EXPECT_NE(DataContral::gameData, nullptr);
    EXPECT_TRUE(engine::Storage::HasKey("PlayerInfo"));
}

TEST_F(ConfigTablesTest, LoadDataStopsOnAnUnreadableTableFileWithoutTouchingTheSave) {
    engine::Application::SetContentPath(SavePath() + ".content");  // no tables, no tuning record
    std::filesystem::create_directories(SavePath() + ".content/Resources/Config");
    // With this config present the load gets as far as the tables file, and the one error logged
    // is about that file.
    std::filesystem::copy_file(ContentDir() + "/Resources/Config/ResourcesConfig.json",
                               SavePath() + ".content/Resources/Config/ResourcesConfig.json");
    auto* runner = engine::GameObject::Create("ToolManager")->AddComponent<Runner>();
    bool finished = false;
    DataContral::LoadData(*runner, [&] { finished = true; });
    Frames(10);
    EXPECT_FALSE(finished);
    EXPECT_EQ(DataContral::playerData, nullptr);
    // The load stopped before the records, so no save file was even created.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(LogErrors(), 1);
    EXPECT_TRUE(LogHas("StreamingAssets/GameConfigurations.bin: No such file"));
}

TEST_F(ConfigTablesTest, TextReaderBuildsRowsAndSkipsCommentsAndBlankLines) {
    DataTable table("// header\n\n1\t2.5\t30\r\n   \r\n\t+4\t 0.5 \t1e3\t\n");
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.LineNumbers, (std::vector<int>{3, 5}));
    NumData num = GameConfigurationsHelper::GetNumData(table.Rows[0]);
    EXPECT_EQ(num.Lv, 1);
    EXPECT_EQ(num.Value, 2.5f);
    EXPECT_EQ(num.Consume, 30);
    // Reading a row moves its own index, one step per cell: three cells were pulled. The same row
    // object cannot be read from the start again without setting it back.
    EXPECT_EQ(table.Rows[0].m_iPullIndex, 3);
    WidthData width = GameConfigurationsHelper::GetWidthData(table.Rows[1]);  // outer tabs trimmed
    EXPECT_EQ(width.Lv, 4);
    EXPECT_EQ(width.Value, 0.5f);
    EXPECT_EQ(width.Consume, 1000);

    DataRow row("a\t\t7\t3,4,5\tx,y\t-2\t0");
    EXPECT_EQ(row.Count(), 7u);  // the empty cell is kept
    // The pulls below depend on their order, as each takes the next cell from the left. The bool
    // cells show that any number but 0 counts as true, here -2.
    EXPECT_EQ(row.Pull(), "a");
    EXPECT_EQ(row.Pull(), "");
    EXPECT_EQ(row.PullByte(), 7);
    EXPECT_EQ(row.PullIntArray(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(row.PullStringArray(), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(row.PullBool());
    EXPECT_FALSE(row.PullBool());
    EXPECT_THROW(row.Pull(), DataRowError);  // past the last cell

    enum class Kind { Gate, Wall };
    DataRow kinds("Wall\tDoor\t2.5\t300");
    EXPECT_EQ(kinds.PullEnum<Kind>({{"Gate", Kind::Gate}, {"Wall", Kind::Wall}}), Kind::Wall);
    // A pull that throws still moves past its cell: "Door" fails here, the next call gets "2.5"
    // and the last one "300". If the index stayed put, the later checks would be testing "Door"
    // again.
    EXPECT_THROW(kinds.PullEnum<Kind>({{"Gate", Kind::Gate}}), DataRowError);
    EXPECT_THROW(kinds.PullInt(), DataRowError);   // "2.5" is no int
    EXPECT_THROW(kinds.PullByte(), DataRowError);  // 300 is no byte
}

TEST_F(ConfigTablesTest, ShippedTablesFollowTheDesignedCurve) {
    LoadShippedTables();
    const GameConfigurations& c = *DataContral::GetExcleData();
    EXPECT_EQ(c.m_LevelData.size(), 30u);
    // Upgrade levels run from 0 to 35, so 36 rows are the least the loader accepts for the three
    // priced tables.
    ASSERT_GE(c.m_NumData.size(), 36u);
    ASSERT_GE(c.m_SpeedData.size(), 36u);
    ASSERT_GE(c.m_WidthData.size(), 36u);
    for (size_t lv = 0; lv < 36; ++lv) {
        SCOPED_TRACE(lv);
        EXPECT_EQ(c.m_NumData[lv].Lv, static_cast<int>(lv));
        EXPECT_EQ(c.m_SpeedData[lv].Lv, static_cast<int>(lv));
        EXPECT_EQ(c.m_WidthData[lv].Lv, static_cast<int>(lv));
        // Level 0 has no row before it, and since lv is unsigned, lv - 1 would wrap round to a
        // huge index.
        if (lv > 0) {  // every level costs more and gives more than the one before
            EXPECT_GT(c.m_NumData[lv].Consume, c.m_NumData[lv - 1].Consume);
            EXPECT_GT(c.m_SpeedData[lv].Consume, c.m_SpeedData[lv - 1].Consume);
            EXPECT_GT(c.m_WidthData[lv].Consume, c.m_WidthData[lv - 1].Consume);
            EXPECT_GT(c.m_SpeedData[lv].Value, c.m_SpeedData[lv - 1].Value);
            EXPECT_GT(c.m_WidthData[lv].Value, c.m_WidthData[lv - 1].Value);
        }
    }
    // Forward speed 5 * (Value + 1): 5 units/s at level 0, about 10 at level 35.
    EXPECT_FLOAT_EQ(5 * (c.m_SpeedData[0].Value + 1), 5);
    // The tolerance of 0.5 lets Value at level 35 lie between 0.9 and 1.1.
    EXPECT_NEAR(5 * (c.m_SpeedData[35].Value + 1), 10, 0.5);
    // The first purchase is within the starting money of 100 plus one early win.
    EXPECT_LE(c.m_NumData[0].Consume, 100);
}

TEST_F(ConfigTablesTest, ShippedResourcesConfigLoads) {
    ASSERT_TRUE(DataContral::LoadResourcesConfig());
    const ResourcesConfig& r = DataContral::Config;
    EXPECT_EQ(r.EvolutionaryLVs.size(), 9u);
    EXPECT_LE(r.EvolutionaryLVs[0], 0);
    EXPECT_GE(r.CamHs.size(), 6u);
    EXPECT_EQ(r.Skins.front(), "Skin_0");
    EXPECT_EQ(r.Skins.back(), "Skin_8");
    EXPECT_EQ(r.TipHs.size(), 9u);
}

TEST_F(ConfigTablesTest, ResourcesConfigFaultsNameTheField) {
    // Holds every field but EvolutionaryLVs, so each case below can put its own version in front
    // and have just that one fault.
    const std::string good = R"("CamHs": [6,7,8,9,10,11], "Skins": ["a","b","c","d","e","f","g","h","i"],
                                "TipHs": [1,1,1,1,1,1,1,1,1])";
    // Equal neighbours (2, 2) are refused, so the list must ascend strictly, and a number in
    // quotes is no number. In the last case Skins and TipHs are empty as well, but the error
    // expected is the one for CamHs.
    struct Case {
        std::string text;
        const char* error;
    } cases[] = {
        {"{", "not a JSON object"},
        {"{" + good + "}", "EvolutionaryLVs: missing"},
        {R"({"EvolutionaryLVs": [1,2,3,4,5,6,7,8,9], )" + good + "}", "EvolutionaryLVs: the first entry"},
        {R"({"EvolutionaryLVs": [0,2,2,4,5,6,7,8,9], )" + good + "}", "EvolutionaryLVs: must ascend"},
        {R"({"EvolutionaryLVs": [0,2,3,4,5,6,7,8,"9"], )" + good + "}", "EvolutionaryLVs: an entry"},
        {R"({"EvolutionaryLVs": [0,2,3,4,5,6,7,8,9], "CamHs": [1,2,3,4,5], "Skins": [], "TipHs": []})",
         "CamHs: needs at least 6"},
    };
    for (const Case& c : cases) {
        ResourcesConfig out;
        // A marker value: it must still be there after the failed parse.
        out.CamHs = {99};
        std::string error;
        EXPECT_FALSE(ResourcesConfig::Parse(c.text, out, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(out.CamHs, std::vector<int>{99});
    }
    ResourcesConfig out;
    // A first entry below 0 is accepted, while 1 was refused above, and the error pointer may be
    // null.
    EXPECT_TRUE(
        ResourcesConfig::Parse(R"({"EvolutionaryLVs": [-1,2,3,4,5,6,7,8,9], )" + good + "}", out, nullptr));
}

}  // namespace
}  // namespace game::testing
