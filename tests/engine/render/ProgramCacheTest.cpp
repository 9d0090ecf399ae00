// The kept shader programs: a file is only handed to the driver when it is whole and was written
// for the same driver and sources; anything else is ignored (and damage logged), never trusted.
#include "engine/render/detail/ProgramCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace engine::detail {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty place on disk and helpers to read, replace and damage the files that
// the cache writes there.
class ProgramCacheTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_Folder = fs::path(::testing::TempDir()) / ("program-cache-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left. The folder is not
        // created here, so that falls to the cache.
        fs::remove_all(m_Folder);
    }
    void TearDown() override {
        fs::remove_all(m_Folder);
        // Comes last, mirroring SetUp, so the test's own files are gone before the base is torn
        // down.
        EngineTest::TearDown();
    }

    // Makes a new cache on each call, so a Find after a Keep has to get its answer from the disk,
    // as the next start of the game would.
    ProgramCache Cache(const std::string& driver = "Mesa|llvmpipe|4.5") const {
        return ProgramCache(m_Folder.string(), driver);
    }
    static ProgramCache::Binary Sample() {
        ProgramCache::Binary b;
        b.format = 0x8740;
        // Values wrap at 256, so byte 37 is 259 - 256 = 3. As 7 is odd, the first 256 bytes take
        // each possible value once, zeros and line ends included, which would expose text handling
        // on the way to disk or back.
        for (int i = 0; i < 300; ++i)
            b.data.push_back(static_cast<uint8_t>(i * 7));
        return b;
    }
    // Expects the name as it appears on disk, with a dash where the program's name has a space.
    std::string File(const std::string& name) const { return (m_Folder / (name + ".bin")).string(); }
    // Binary mode keeps the bytes and the length exact, which the header arithmetic in the damage
    // test relies on.
    std::string Read(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Write(const std::string& path, const std::string& bytes) const {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path m_Folder;
};

TEST_F(ProgramCacheTest, AKeptBinaryComesBackForTheSameDriverAndSourcesOnly) {
    Cache().Keep("mesh depth", "vs|fs", Sample());
    EXPECT_TRUE(fs::exists(File("mesh-depth"))) << "one file a program, named after it";
    const auto found = Cache().Find("mesh depth", "vs|fs");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->format, Sample().format);
    EXPECT_EQ(found->data, Sample().data);

    EXPECT_FALSE(Cache().Find("mesh depth", "vs changed").has_value()) << "shaders changed since";
    // The driver's description is part of the match, so a change in its version alone makes the
    // kept file unusable.
    EXPECT_FALSE(Cache("Mesa|llvmpipe|4.6").Find("mesh depth", "vs|fs").has_value()) << "another driver";
    EXPECT_FALSE(Cache().Find("quad", "vs|fs").has_value()) << "never kept";
    EXPECT_FALSE(Log::CapturedContains("damaged")) << "an outdated file is replaced, not reported";

    // The new build replaces the outdated file in place.
    Cache().Keep("mesh depth", "vs changed", Sample());
    // A program has one file, so keeping the new build also gives up the old one, as the next line
    // confirms.
    EXPECT_TRUE(Cache().Find("mesh depth", "vs changed").has_value());
    EXPECT_FALSE(Cache().Find("mesh depth", "vs|fs").has_value());
}

TEST_F(ProgramCacheTest, ADamagedFileIsLoggedAndIgnored) {
    Cache().Keep("overlay", "src", Sample());
    const std::string good = Read(File("overlay"));
    // Also guards the subtraction below, which is unsigned and would wrap round if the file were
    // the smaller.
    ASSERT_GT(good.size(), Sample().data.size());
    // The binary ends the file, so whatever precedes it is the header. The flipped byte is placed
    // by this offset to land in the binary.
    const size_t header = good.size() - Sample().data.size();
    struct Case {
        const char* what;
        // Takes its string by value, so each case damages a copy and the good bytes stay intact
        // for the next.
        std::function<std::string(std::string)> damage;
        const char* logged;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }, "shorter than its header"},
        {"cut in the header", [](std::string s) { return s.substr(0, 10); }, "shorter than its header"},
        {"cut in the binary", [](std::string s) { return s.substr(0, s.size() - 1); }, "its header says"},
        {"a byte grown on", [](std::string s) { return s + 'x'; }, "its header says"},
        {"a byte of the binary flipped",
         [&](std::string s) {
             // Changes one bit of the sixth data byte, 35 becoming 51. The length still agrees
             // with the header, which leaves the checksum to notice.
             s[header + 5] = static_cast<char>(s[header + 5] ^ 0x10);
             return s;
         },
         "checksum"},
        {"another kind of file", [](std::string s) { return "SQLite format 3" + s.substr(15); },
         "not a program file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a line logged for an earlier case could satisfy the checks of a later one.
        Log::ClearCaptured();
        Write(File("overlay"), c.damage(good));
        EXPECT_FALSE(Cache().Find("overlay", "src").has_value());
        EXPECT_TRUE(Log::CapturedContains("the kept overlay program"));
        EXPECT_TRUE(Log::CapturedContains(c.logged));
        // Damage is logged below the level of an error, because the caller can still compile the
        // program from its sources.
        EXPECT_EQ(Log::CapturedErrorCount(), 0) << "the game goes on: the program is compiled";
    }
    // Kept anew, it reads back whole.
    Cache().Keep("overlay", "src", Sample());
    EXPECT_TRUE(Cache().Find("overlay", "src").has_value());
}

TEST_F(ProgramCacheTest, AFolderThatCannotBeWrittenIsSaidOnceAndNothingIsKept) {
    // SetUp removed the folder, so a plain file can take its name, and creating a folder there
    // then fails.
    Write(m_Folder.string(), "a file where the folder should be");
    // One cache serves both Keep calls, so a complaint repeated for the second program would show
    // in the count.
    const ProgramCache cache = Cache();
    cache.Keep("mesh", "src", Sample());
    cache.Keep("quad", "src", Sample());
    EXPECT_FALSE(cache.Find("mesh", "src").has_value());
    int said = 0;
    for (const LogEntry& e : Log::GetCaptured())
        said += e.text.find("cannot keep") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(Log::CapturedErrorCount(), 0);
    // The blocking file goes before the second half, which uses a cache without a folder.
    fs::remove(m_Folder);

    const ProgramCache none;  // no data folder: nothing kept, nothing read
    none.Keep("mesh", "src", Sample());
    EXPECT_FALSE(none.Find("mesh", "src").has_value());
}

}  // namespace
}  // namespace engine::detail
