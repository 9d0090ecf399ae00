#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using MaterialLibraryTest = testing::EngineTest;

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
    const Material* track = list[0].name == "Track" ? &list[0] : &list[1];
    const Material* glass = list[0].name == "Glass" ? &list[0] : &list[1];
    EXPECT_EQ(track->color, Color(1, 0, 0, 1));
    EXPECT_EQ(track->pattern, "arrows");
    EXPECT_EQ(track->textureScale, Vector2(1, -5));
    EXPECT_FLOAT_EQ(track->emission.b, 0.3f);
    EXPECT_TRUE(glass->transparent);
    EXPECT_TRUE(glass->unlit);
    EXPECT_NEAR(glass->color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_TRUE(LogHas("material \"Bad\" has a bad value for Color"));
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
    MaterialLibrary::Get("Missing");
    int missingLines = 0;
    for (const auto& e : Log::GetCaptured())
        missingLines += e.text.find("no material named \"Missing\"") != std::string::npos;
    EXPECT_EQ(missingLines, 1) << "an unknown name is reported once";
    MaterialLibrary::Reload();
}

TEST_F(MaterialLibraryTest, ShippedLibraryLoadsCleanly) {
    MaterialLibrary::Reload();
    EXPECT_TRUE(MaterialLibrary::Has("Ground"));
    EXPECT_TRUE(MaterialLibrary::Has("Tentacle"));
    EXPECT_EQ(LogErrors(), 0);
}

}  // namespace
}  // namespace engine
