/*
 * Feeds argument lists to the command line parser and checks the options or the error text that
 * comes back. Parse takes the arguments without the program name and returns one result: when Ok()
 * holds the options are read, otherwise error says what was wrong. No engine is set up, so the
 * cases are independent of each other and of their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/LaunchOptions.h"

namespace engine {
namespace {

using Args = std::vector<std::string>;

TEST(LaunchOptions, DefaultsWithoutArguments) {
    LaunchOptions::ParseResult r = LaunchOptions::Parse({});
    ASSERT_TRUE(r.Ok());
    EXPECT_FALSE(r.options.Headless);
    // Frames and Seed are optionals, so "not given" stays distinct from any number a user could
    // pass.
    EXPECT_FALSE(r.options.Frames.has_value());
    EXPECT_FALSE(r.options.Seed.has_value());
    EXPECT_EQ(r.options.Width, 540);
    EXPECT_EQ(r.options.Height, 960);
    EXPECT_TRUE(r.options.ScriptFile.empty());
    EXPECT_FALSE(r.options.Autoplay);
    EXPECT_FALSE(r.options.Debug);
    EXPECT_EQ(r.options.AutoplaySkill, 1.0f);
    EXPECT_FALSE(r.options.Help);
}

TEST(LaunchOptions, ReadsEveryOption) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value; reading it through a signed integer
    // or a double would lose it.
    LaunchOptions::ParseResult r =
        LaunchOptions::Parse({"--headless", "--frames", "120", "--script", "a.script", "--data-dir", "/tmp/d",
                              "--content", "c", "--seed", "18446744073709551615", "--size", "720x1280",
                              "--autoplay", "--debug", "--report", "r.json", "--frame-time", "0.125", "--help"});
    ASSERT_TRUE(r.Ok()) << r.error;
    const LaunchOptions& o = r.options;
    EXPECT_TRUE(o.Headless);
    EXPECT_EQ(o.Frames, 120);
    EXPECT_EQ(o.ScriptFile, "a.script");
    EXPECT_EQ(o.DataDir, "/tmp/d");
    EXPECT_EQ(o.ContentDir, "c");
    EXPECT_EQ(o.Seed, 18446744073709551615ull);
    EXPECT_EQ(o.Width, 720);
    EXPECT_EQ(o.Height, 1280);
    EXPECT_TRUE(o.Autoplay);
    EXPECT_TRUE(o.Debug);
    EXPECT_EQ(o.ReportFile, "r.json");
    EXPECT_FLOAT_EQ(o.FrameTime, 0.125f);
    EXPECT_TRUE(o.Help);
}

TEST(LaunchOptions, ReadsASimulatedSafeArea) {
    LaunchOptions::ParseResult r = LaunchOptions::Parse({"--safe-area", "88,68"});
    ASSERT_TRUE(r.Ok()) << r.error;
    // Two numbers fill the first two insets and leave the others 0; four numbers fill them all.
    // One or three are refused, as the rejection table below shows.
    EXPECT_EQ(r.options.SafeArea, (ScreenInsets{88, 68, 0, 0}));
    r = LaunchOptions::Parse({"--safe-area=10,20,30,40"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.SafeArea, (ScreenInsets{10, 20, 30, 40}));
}

TEST(LaunchOptions, ReadsTheBotSkillFrom0To1) {
    // Both ends of the range are accepted. 0, 0.5 and 1 are exact in binary, so the skill can be
    // compared with plain equality.
    for (const auto& [arg, skill] :
         {std::pair{"--autoplay-skill=0", 0.0f}, std::pair{"--autoplay-skill=0.5", 0.5f},
          std::pair{"--autoplay-skill=1", 1.0f}}) {
        LaunchOptions::ParseResult r = LaunchOptions::Parse({"--autoplay", arg});
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.options.AutoplaySkill, skill) << arg;
    }
}

TEST(LaunchOptions, AcceptsInlineValuesAndLastOneWins) {
    // Both spellings set the same option, so the later "--frames 7" replaces "--frames=5", while
    // the seed given between them keeps its 3.
    LaunchOptions::ParseResult r = LaunchOptions::Parse({"--frames=5", "--seed=3", "--frames", "7"});
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.options.Frames, 7);
    EXPECT_EQ(r.options.Seed, 3u);
}

TEST(LaunchOptions, RejectsUnknownOptionsAndBadValues) {
    struct Case {
        Args args;
        // Text the error must contain: the option's name when it is unknown or its value is
        // missing, the value in quotes when the value is bad.
        const char* mentions;
    };
    // Numbers must be used up to the last character, so "12x" is refused and not read as 12, and
    // 99999999999 does not fit a 32-bit int. "nan" has its own cases because it compares false
    // with both limits, so a test for "below or above" would let it pass. "--headless=yes" fails
    // because a plain switch takes no value, and an empty report name counts as an error too.
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"play"}, "play"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "'0'"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--frames", "99999999999"}, "'99999999999'"},
        {{"--seed", "-1"}, "'-1'"},
        {{"--seed", "abc"}, "'abc'"},
        {{"--size", "540"}, "'540'"},
        {{"--size", "0x960"}, "'0x960'"},
        {{"--size", "540x"}, "'540x'"},
        {{"--size", "540x960x2"}, "'540x960x2'"},
        {{"--size", "99999x960"}, "'99999x960'"},
        {{"--safe-area", "44"}, "'44'"},
        {{"--safe-area", "44,34,1"}, "'44,34,1'"},
        {{"--safe-area", "44,-1"}, "'44,-1'"},
        {{"--safe-area", "44,,34"}, "'44,,34'"},
        {{"--script"}, "--script"},
        {{"--report", ""}, "--report"},
        {{"--headless=yes"}, "--headless"},
        {{"--frame-time", "0"}, "'0'"},
        {{"--frame-time", "-0.1"}, "'-0.1'"},
        {{"--frame-time", "nan"}, "'nan'"},
        {{"--frame-time", "2"}, "'2'"},
        {{"--frame-time", "1/15"}, "'1/15'"},
        {{"--headless", "--data-dir"}, "--data-dir"},
        {{"--autoplay-skill", "1.5"}, "'1.5'"},
        {{"--autoplay-skill", "-0.1"}, "'-0.1'"},
        {{"--autoplay-skill", "nan"}, "'nan'"},
        {{"--autoplay-skill", "half"}, "'half'"},
    };
    for (const Case& c : cases) {
        LaunchOptions::ParseResult r = LaunchOptions::Parse(c.args);
        EXPECT_FALSE(r.Ok()) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(LaunchOptions, HelpListsEveryOption) {
    const std::string help = LaunchOptions::GetHelpText();
    // The entries include the value placeholders, so a help line that drops its "N" or "FILE"
    // fails as well. The loop looks only for what is listed here, so a new option needs its own
    // entry.
    for (const char* option :
         {"--headless", "--frames N", "--script FILE", "--data-dir DIR", "--content DIR", "--seed N",
          "--size WxH", "--safe-area", "--autoplay", "--autoplay-skill S", "--debug", "--report FILE",
          "--frame-time SECONDS", "--help"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace engine
