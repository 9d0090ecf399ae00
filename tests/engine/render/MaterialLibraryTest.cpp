/*
 * Follows material definitions from JSON text to lookup by name: which entries are kept or dropped
 * with a log line, how several files combine, and what an unknown name returns. It also samples
 * the fade pattern's mask. The library and the content path are shared between tests, so a test
 * that replaces either one restores it and reloads before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/render/Material.h"
#include "engine/render/detail/PatternTextures.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using MaterialLibraryTest = testing::EngineTest;

// Five entries go in and two come out: a faulty entry costs only itself, and its neighbours still
// load.
TEST_F(MaterialLibraryTest, ParsesEntriesAndSkipsBrokenOnesWithALogLine) {
    auto list = MaterialLibrary::Parse(R"({
        "Track": {"Color": "#FF0000", "Pattern": "arrows", "TextureScale": [1, -5], "Emission": [0.1, 0.2, 0.3]},
        "Glass": {"Color": "#80C0FF80", "Transparent": true, "Unlit": true},
        "Bad": {"Color": 12},
        "Typo": {"Colour": "#FFFFFF"},
        "Escape": {"Texture": "../../etc/passwd"}
    })",
                                       "test.json");
    ASSERT_EQ(list.size(), 2u);
    // Found by name, so the test does not depend on the order in which Parse returns the entries.
    const Material* track = list[0].name == "Track" ? &list[0] : &list[1];
    const Material* glass = list[0].name == "Glass" ? &list[0] : &list[1];
    EXPECT_EQ(track->color, Color(1, 0, 0, 1));
    EXPECT_EQ(track->pattern, "arrows");
    EXPECT_EQ(track->textureScale, Vector2(1, -5));
    EXPECT_FLOAT_EQ(track->emission.b, 0.3f);
    EXPECT_TRUE(glass->transparent);
    EXPECT_TRUE(glass->unlit);
    // The last two of the eight digits are alpha: 80 in hexadecimal is 128, about 0.502 of 255.
    EXPECT_NEAR(glass->color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_TRUE(LogHas("material \"Bad\" has a bad value for Color"));
    // An unknown key drops its whole entry and is named in the log, so a misspelling does not pass
    // as a material with default values.
    EXPECT_TRUE(LogHas("material \"Typo\" has a bad value for Colour"));
    EXPECT_TRUE(LogHas("material \"Escape\" has a bad value for Texture"));
    EXPECT_EQ(LogErrors(), 3);
}

TEST_F(MaterialLibraryTest, NotJsonLoadsNothingAndUnknownNamesFallBackToWhite) {
    MaterialLibrary::LoadFromText("{ not json", "broken.json");
    EXPECT_TRUE(LogHas("broken.json is not a JSON object"));
    EXPECT_FALSE(MaterialLibrary::Has("Track"));
    const Material& m = MaterialLibrary::Get("Missing");
    EXPECT_EQ(m.color, Color::White());
    // Asked a second time on purpose, since the count below must stay at one.
    MaterialLibrary::Get("Missing");
    int missingLines = 0;
    for (const auto& e : Log::GetCaptured())
        missingLines += e.text.find("no material named \"Missing\"") != std::string::npos;
    EXPECT_EQ(missingLines, 1) << "an unknown name is reported once";
    // Brings back the library's files for whichever test runs next.
    MaterialLibrary::Reload();
}

TEST_F(MaterialLibraryTest, ShippedLibraryLoadsCleanly) {
    MaterialLibrary::Reload();
    EXPECT_TRUE(MaterialLibrary::Has("Ground"));
    EXPECT_TRUE(MaterialLibrary::Has("Tentacle"));
    EXPECT_TRUE(MaterialLibrary::Has("PitWall")) << "the libraries beside Materials.json load too";
    EXPECT_EQ(LogErrors(), 0);
}

TEST_F(MaterialLibraryTest, LibrariesInTheMaterialsFolderAddToTheMainFileInNameOrder) {
    namespace fs = std::filesystem;
    const std::string saved = Application::GetContentPath();
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("polypod-materials-" + std::to_string(::getpid()));
    fs::create_directories(root / "Resources" / "Materials");
    // The temporary stream closes at the end of its statement, so each file is completely written
    // before Reload reads it.
    auto write = [](const fs::path& p, const char* text) { std::ofstream(p) << text; };
    // Shared is defined three times, red here, green in A and blue in B, so its final colour tells
    // which file was applied last.
    write(root / "Resources" / "Materials.json",
          R"({"Main": {"Color": "#FF0000"}, "Shared": {"Color": "#FF0000"}})");
    // Extra has no fields at all and must still count as a material.
    write(root / "Resources" / "Materials" / "A.json", R"({"Shared": {"Color": "#00FF00"}, "Extra": {}})");
    write(root / "Resources" / "Materials" / "B.json", R"({"Shared": {"Color": "#0000FF"}})");
    // A file with another ending must be passed over without adding an error to the log.
    write(root / "Resources" / "Materials" / "notes.txt", "not a library");
    Application::SetContentPath(root.string());
    MaterialLibrary::Reload();
    EXPECT_EQ(MaterialLibrary::Get("Main").color, Color(1, 0, 0, 1));
    EXPECT_TRUE(MaterialLibrary::Has("Extra"));
    EXPECT_EQ(MaterialLibrary::Get("Shared").color, Color(0, 0, 1, 1)) << "the last file by name wins";
    EXPECT_EQ(LogErrors(), 0);
    // The path goes back before the reload, which would otherwise read the temporary files again,
    // and the folder is deleted once it is no longer in use.
    Application::SetContentPath(saved);
    MaterialLibrary::Reload();
    fs::remove_all(root);
}

TEST_F(MaterialLibraryTest, FadeFallsFromWhiteAtTheRimToItsSecondColour) {
    auto list =
        MaterialLibrary::Parse(R"({"Pit": {"Pattern": "fade", "PatternColor": "#000000"}})", "t.json");
    ASSERT_EQ(list.size(), 1u);
    ASSERT_TRUE(detail::IsPattern(list[0].pattern));
    constexpr int kSize = 32;
    const std::vector<uint8_t> px = detail::PatternMask(list[0].pattern, kSize);
    // The mask says how much of the second colour shows: little at the rim, all of it below.
    auto second = [&](int x, int y) {
        // Pixels are four bytes each, stored row by row, and the first byte is read: x 5, y 2 is
        // at (2 * 32 + 5) * 4 = 276.
        return static_cast<int>(px[(static_cast<size_t>(y) * kSize + x) * 4]);
    };
    EXPECT_LT(second(0, 0), 55) << "the rim is lit";
    EXPECT_GT(second(0, kSize - 1), 245) << "the bottom is dark";
    for (int y = 1; y < kSize; ++y) {
        EXPECT_GE(second(5, y), second(5, y - 1)) << "row " << y;
        EXPECT_EQ(second(0, y), second(kSize - 1, y)) << "the same across a row";
    }
    // Both differences span four rows, 4 to 8 and 24 to 28, so comparing them compares the
    // steepness of the fade.
    EXPECT_GT(second(0, kSize / 4) - second(0, kSize / 8),
              second(0, kSize * 7 / 8) - second(0, kSize * 3 / 4))
        << "the light dies fastest near the rim";
}

}  // namespace
}  // namespace engine
