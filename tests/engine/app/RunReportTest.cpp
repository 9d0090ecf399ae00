/*
 * Feeds run reports known frame times, processor times and draw calls, then checks the percentiles
 * and the JSON made from them; a second fixture loads project settings from folders it writes.
 * Times go in as seconds and come out as milliseconds. Counters and time set aside are static,
 * shared by the reports of a process: time set aside waits until the next AddFrame takes it, so it
 * has to be added before the frame it belongs to. The order of calls within a frame is therefore
 * part of what these tests fix.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/app/ProjectSettings.h"
#include "engine/app/RunReport.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

using RunReportTest = testing::EngineTest;

// With 100 samples of 1 to 100 ms the nearest rank for p is the p-th smallest, so each expected
// value is a sample and not an interpolation. Frames go in slowest first, which fails if the
// report relies on the order of arrival.
TEST_F(RunReportTest, PercentilesAreNearestRank) {
    RunReport r;
    // An empty report answers 0 instead of reading a sample that does not exist.
    EXPECT_EQ(r.GetFrameTimePercentile(50), 0.0);
    for (int ms = 100; ms >= 1; --ms)
        r.AddFrame(ms / 1000.0, ms % 2 == 0 ? 4 : 2);
    EXPECT_EQ(r.GetFrameCount(), 100);
    EXPECT_NEAR(r.GetFrameTimePercentile(50), 50.0, 1e-9);
    EXPECT_NEAR(r.GetFrameTimePercentile(90), 90.0, 1e-9);
    EXPECT_NEAR(r.GetFrameTimePercentile(99), 99.0, 1e-9);
    EXPECT_NEAR(r.GetFrameTimePercentile(100), 100.0, 1e-9);
    // Fifty even frames with 4 draw calls and fifty odd ones with 2: 300 / 100 = 3.
    EXPECT_NEAR(r.GetMeanDrawCalls(), 3.0, 1e-9);

    // With a single sample every rank lands on it, low or high.
    RunReport one;
    one.AddFrame(0.007, 0);
    EXPECT_NEAR(one.GetFrameTimePercentile(50), 7.0, 1e-9);
    EXPECT_NEAR(one.GetFrameTimePercentile(99), 7.0, 1e-9);
}

TEST_F(RunReportTest, JsonHoldsFramesPercentilesDrawCallsAndCounters) {
    RunReport r;
    r.AddFrame(0.002, 10);
    r.AddFrame(0.004, 20);
    // Counters are not tied to r, yet its JSON carries them. Adding twice accumulates to 2, while
    // SetCounter stores the value given.
    RunReport::AddToCounter("levels_played", 1);
    RunReport::AddToCounter("levels_played", 1);
    RunReport::SetCounter("money", 250.5);
    RunReport::SetCounter("bot_steers", 7);
    nlohmann::json j = nlohmann::json::parse(r.ToJson());
    EXPECT_EQ(j["frames"], 2);
    // Two samples, 2 and 4 ms: p50 has rank 0.5 * 2 = 1, the smaller one; p90 has rank 1.8,
    // rounded up to 2, the larger one.
    EXPECT_NEAR(j["frame_time_ms"]["p50"].get<double>(), 2.0, 1e-9);
    EXPECT_NEAR(j["frame_time_ms"]["p90"].get<double>(), 4.0, 1e-9);
    EXPECT_NEAR(j["frame_time_ms"]["p99"].get<double>(), 4.0, 1e-9);
    EXPECT_NEAR(j["frame_time_ms"]["max"].get<double>(), 4.0, 1e-9);
    EXPECT_NEAR(j["draw_calls_per_frame"].get<double>(), 15.0, 1e-9);
    EXPECT_EQ(j["counters"]["levels_played"], 2.0);
    EXPECT_EQ(j["counters"]["levels_won"], 0.0);  // standard counters are always there
    EXPECT_EQ(j["counters"]["money"], 250.5);
    EXPECT_EQ(j["counters"]["bot_steers"], 7.0);

    // The reset has to clear the static counters, or one run's totals would leak into the next; a
    // cleared counter reads as 0.
    Engine::Reset();
    EXPECT_EQ(RunReport::GetCounter("money"), 0.0);
}

TEST_F(RunReportTest, UnwritableReportIsAnError) {
    RunReport r;
    // A failed write is told by the return value and by a log line naming the path, not by an
    // exception.
    EXPECT_FALSE(r.Write("/nonexistent/dir/report.json"));
    EXPECT_TRUE(LogHas("/nonexistent/dir/report.json"));
}

class ProjectSettingsTest : public testing::EngineTest {
protected:
    // Makes a new content folder for each call within a test and returns it, ready to hand to
    // ProjectSettings::Load. The process id keeps test processes running side by side out of each
    // other's folders.
    std::string Write(const std::string& text) {
        dir = ::testing::TempDir() + "project_" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(dir + "/Project.json") << text;
        return dir;
    }
    std::string dir;
    int counter = 0;
};

TEST_F(ProjectSettingsTest, ReadsTheBootSceneOrFallsBackWithAnError) {
    EXPECT_EQ(ProjectSettings::Load(Write(R"({"BootScene": "Title"})")).GetBootScene(), "Title");
    EXPECT_EQ(LogErrors(), 0);
    struct Case {
        const char* text;
        const char* says;
    };
    // The first two fail as documents: one does not parse, the other parses but is an array. The
    // last three are objects whose key is missing, of the wrong type or empty.
    const Case broken[] = {{"{not json", "not a JSON object"},
                           {"[1, 2]", "not a JSON object"},
                           {R"({"Boot": "X"})", "\"BootScene\""},
                           {R"({"BootScene": 3})", "\"BootScene\""},
                           {R"({"BootScene": ""})", "\"BootScene\""}};
    for (const Case& c : broken) {
        // Clearing for each case lets the count below demand exactly one error per broken file.
        Log::ClearCaptured();
        EXPECT_EQ(ProjectSettings::Load(Write(c.text)).GetBootScene(), "Boot") << c.text;
        EXPECT_TRUE(LogHas(c.says)) << c.text;
        EXPECT_EQ(LogErrors(), 1) << c.text;
    }
    Log::ClearCaptured();
    // A missing file falls back just like a broken one, and the log names the full path that was
    // tried.
    EXPECT_EQ(ProjectSettings::Load("/nonexistent/content").GetBootScene(), "Boot");
    EXPECT_TRUE(LogHas("/nonexistent/content/Project.json"));
}

// Runs on the real content folder, so renaming or removing the boot scene without changing
// Project.json fails here.
TEST_F(ProjectSettingsTest, TheRepositoryProjectBootsAScene) {
    ProjectSettings p = ProjectSettings::Load(ContentDir());
    EXPECT_EQ(LogErrors(), 0);
    EXPECT_TRUE(std::filesystem::exists(ContentDir() + "/Scenes/" + p.GetBootScene() + ".json"));
}

TEST_F(RunReportTest, TheWorstFrameIsReportedApartFromTheTopPercentile) {
    RunReport r;
    for (int i = 0; i < 200; ++i)
        r.AddFrame(0.001, 0);
    r.AddFrame(0.012, 0);  // one level load
    nlohmann::json j = nlohmann::json::parse(r.ToJson());
    // Of 201 samples p99 has rank 198.99, rounded up to 199, still a 1 ms frame; the 12 ms one is
    // at rank 201 and shows only in max.
    EXPECT_NEAR(j["frame_time_ms"]["p99"].get<double>(), 1.0, 1e-9);
    EXPECT_NEAR(j["frame_time_ms"]["max"].get<double>(), 12.0, 1e-9);
}

// The start-up's frames are the few slow ones of a run: they are listed one by one.
TEST_F(RunReportTest, TheFirstFramesProcessorTimesAreListedInOrder) {
    RunReport r;
    std::vector<double> ms = {9.0, 4.0, 11.0, 0.5, 0.25, 7.0, 0.5};
    while (ms.size() < RunReport::kFirstFrames + 2)  // and a few after them
        ms.push_back(0.5);
    for (double t : ms) {
        r.AddFrame(t / 1000.0, 0);
        r.AddFrameCpuTime(t / 1000.0);
    }
    nlohmann::json cpu = nlohmann::json::parse(r.ToJson())["frame_cpu_ms"];
    ASSERT_EQ(cpu["first"].size(), RunReport::kFirstFrames);
    for (size_t i = 0; i < RunReport::kFirstFrames; ++i)
        EXPECT_NEAR(cpu["first"][i].get<double>(), ms[i], 1e-9) << i;
    EXPECT_NEAR(cpu["max"].get<double>(), 11.0, 1e-9);
}

// A spike's frame number tells which moment of a long run made it.
TEST_F(RunReportTest, TheSlowestFramesAreListedWithTheirNumbersSlowestFirst) {
    RunReport r;
    for (int i = 0; i < 30; ++i) {
        // Three spikes stand out from a background of 0 to 0.3 ms that repeats every four frames.
        const double ms = i == 7 ? 9.0 : i == 21 ? 12.0 : i == 3 ? 5.0 : 0.1 * (i % 4);
        r.AddFrameCpuTime(ms / 1000.0);
        r.AddFrame(ms / 1000.0, 0);
    }
    nlohmann::json worst = nlohmann::json::parse(r.ToJson())["frame_cpu_ms"]["worst"];
    ASSERT_EQ(worst.size(), 10u);
    // Frame numbers count from 0. Only the spikes are checked by number: the other seven places go
    // to background frames with equal times, so just their descending order is checked.
    const std::pair<int, double> top[] = {{21, 12.0}, {7, 9.0}, {3, 5.0}};
    for (size_t i = 0; i < std::size(top); ++i) {
        EXPECT_EQ(worst[i]["frame"].get<int>(), top[i].first) << i;
        EXPECT_NEAR(worst[i]["ms"].get<double>(), top[i].second, 1e-9) << i;
    }
    for (size_t i = 1; i < worst.size(); ++i)
        EXPECT_GE(worst[i - 1]["ms"].get<double>(), worst[i]["ms"].get<double>()) << i;
}

// The bot runs on the game's thread: its time would pass for the game's spikes.
TEST_F(RunReportTest, TimeSetAsideIsTakenOutOfTheProcessorTimes) {
    RunReport r;
    r.AddFrameCpuTime(0.003);
    r.AddFrame(0.003, 0);  // before the bot
    // Taken from the next frame alone: 10 - 2 = 8 ms, which makes frame 1 the worst although 3 ms
    // of frame 0 stays whole.
    RunReport::AddAsideTime("bot", 0.002);
    r.AddFrameCpuTime(0.010);
    r.AddFrame(0.010, 0);
    RunReport::AddAsideTime("bot", 0.004);  // more than the processor time: not below zero
    r.AddFrameCpuTime(0.001);
    r.AddFrame(0.005, 0);
    nlohmann::json cpu = nlohmann::json::parse(r.ToJson())["frame_cpu_ms"];
    EXPECT_NEAR(cpu["first"][0].get<double>(), 3.0, 1e-9);
    EXPECT_NEAR(cpu["first"][1].get<double>(), 8.0, 1e-9);
    EXPECT_NEAR(cpu["first"][2].get<double>(), 0.0, 1e-9);
    EXPECT_NEAR(cpu["max"].get<double>(), 8.0, 1e-9);
    EXPECT_EQ(cpu["worst"][0]["frame"].get<int>(), 1);
}

TEST_F(RunReportTest, TimeSetAsideIsTakenOutOfTheFrameAndReportedApart) {
    RunReport r;
    r.AddFrame(0.002, 0);  // before the bot: nothing set aside
    for (int i = 0; i < 3; ++i) {
        RunReport::AddAsideTime("bot", 0.001);
        RunReport::AddAsideTime("bot", 0.0005);  // two calls in one frame add up
        r.AddFrame(0.004, 0);
    }
    r.AddFrame(0.003, 0);  // a frame the bot skipped
    RunReport::AddAsideTime("bot", 0.009);
    r.AddFrame(0.005, 0);  // a clock step cannot make a frame negative
    nlohmann::json j = nlohmann::json::parse(r.ToJson());
    // The frames become 2, 2.5 three times, 3 and 0 ms. Sorted, rank 3 of 6 is 2.5, and the
    // largest is 3 rather than the raw 5.
    EXPECT_NEAR(j["frame_time_ms"]["p50"].get<double>(), 2.5, 1e-9);
    EXPECT_NEAR(j["frame_time_ms"]["max"].get<double>(), 3.0, 1e-9);
    EXPECT_NEAR(r.GetFrameTimePercentile(0), 0.0, 1e-9);
    EXPECT_NEAR(j["bot_time_ms"]["p50"].get<double>(), 1.5, 1e-9);
    // The 9 ms is reported whole, even though its frame had only 5 ms to give up.
    EXPECT_NEAR(j["bot_time_ms"]["max"].get<double>(), 9.0, 1e-9);
    EXPECT_NEAR(r.GetAsidePercentile("bot", 0), 0.0, 1e-9);  // the frames without it count as 0
    EXPECT_EQ(r.GetAsidePercentile("nothing", 50), 0.0);
    EXPECT_FALSE(nlohmann::json::parse(RunReport().ToJson()).contains("bot_time_ms"));
}

// A run without --report keeps no series, but it must still take the bot's time each frame:
// left pending, it would land in the first frame of a report made later in the process.
TEST_F(RunReportTest, AReportNobodyReadsCountsFramesAndStillTakesTimeSetAside) {
    // The false keeps the frame count and the draw call mean but no time series, so the maximum
    // reads 0 and the series' keys are left out.
    RunReport unread(false);
    for (int i = 0; i < 3; ++i) {
        RunReport::AddAsideTime("bot", 0.004);
        unread.AddFrame(0.005, 10);
        unread.AddFrameCpuTime(0.005);
    }
    nlohmann::json j = nlohmann::json::parse(unread.ToJson());
    EXPECT_EQ(j["frames"], 3);
    EXPECT_NEAR(j["draw_calls_per_frame"].get<double>(), 10.0, 1e-9);
    EXPECT_EQ(j["frame_time_ms"]["max"], 0.0);
    EXPECT_FALSE(j.contains("frame_cpu_ms"));
    EXPECT_FALSE(j.contains("bot_time_ms"));

    // Any bot time left over from the loop would be subtracted here and pull the 2 ms down.
    RunReport read;
    read.AddFrame(0.002, 0);
    EXPECT_NEAR(read.GetFrameTimePercentile(100), 2.0, 1e-9);
    EXPECT_EQ(read.GetAsidePercentile("bot", 100), 0.0);
}

}  // namespace
}  // namespace engine
