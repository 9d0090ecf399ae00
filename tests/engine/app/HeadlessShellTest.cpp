/*
 * Runs the headless shell inside the test process and checks how many frames it plays, what ends
 * it, its exit code and its JSON report. A probe component writes what it sees into a global
 * record, and the Run helper turns script text into a ScriptPlayer for the shell. A run resets the
 * engine when it ends, so the probe has to be created before the run, and its findings are read
 * from the record afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/HeadlessShell.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptPlayer.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Kept outside the component because the probe is gone once the run returns. The -1 in
// quitAtUpdate matches no update, so by default the probe never quits.
struct Record {
    std::vector<float> deltas;
    int quits = 0;
    int presses = 0;
    int quitAtUpdate = -1;
};
Record g_Record;

class ShellProbe : public Behaviour {
    POLYPOD_COMPONENT(ShellProbe)
public:
    void Update() override {
        // One entry per update makes the size of deltas the frame count. It is added before the
        // quit test below, so quitAtUpdate counts from 1.
        g_Record.deltas.push_back(Time::GetUnscaledDeltaTime());
        if (Input::GetMouseButtonDown(0))
            ++g_Record.presses;
        if (static_cast<int>(g_Record.deltas.size()) == g_Record.quitAtUpdate)
            Application::Quit();
    }
    void OnApplicationQuit() override { ++g_Record.quits; }
};

class HeadlessShellTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_Record = Record{};
        GameObject::Create("Probe")->AddComponent<ShellProbe>();
    }
    int Run(const std::string& script, LaunchOptions options = {}) {
        options.Headless = true;
        // With no script the player is null, and the run ends by its frame limit or by the game's
        // own quit.
        if (script.empty())
            return HeadlessShell::Run(options, nullptr);
        ScriptPlayer player;
        // The name given here is the one script errors carry, as in "shell.script:2:". A script
        // that does not load returns its exit code without running a frame.
        if (!player.Load(script, "shell.script"))
            return player.GetExitCode();
        return HeadlessShell::Run(options, &player);
    }
};

TEST_F(HeadlessShellTest, FramesAreExactlyOneSixtiethAndTheRunEndsCleanly) {
    LaunchOptions options;
    options.Frames = 120;
    options.Width = 720;
    options.Height = 1280;
    EXPECT_EQ(Run("", options), 0);
    ASSERT_EQ(g_Record.deltas.size(), 120u);
    // Compared exactly, not nearly: the step is a fixed value, so the machine's speed must not
    // show in it.
    for (float d : g_Record.deltas)
        EXPECT_EQ(d, 1.0f / 60.0f);
    EXPECT_EQ(g_Record.quits, 1);
    EXPECT_EQ(Screen::GetWidth(), 720);
    EXPECT_EQ(Screen::GetHeight(), 1280);
    EXPECT_EQ(GameObject::Find("Probe"), nullptr);  // the engine was reset
}

TEST_F(HeadlessShellTest, TheScriptDrivesInputAndItsEndEndsTheRun) {
    EXPECT_EQ(Run("frames 5\nclick Probe\nframes 3\n"), 0);
    EXPECT_EQ(g_Record.deltas.size(), 10u);  // 5 + press and release + 3
    EXPECT_EQ(g_Record.presses, 1);
    EXPECT_EQ(g_Record.quits, 1);
}

TEST_F(HeadlessShellTest, QuitFromTheScriptOrTheGameEndsTheRun) {
    EXPECT_EQ(Run("frames 3\nquit\nframes 50\n"), 0);
    // Three frames and the one in which quit runs; the 50 after it are never played.
    EXPECT_EQ(g_Record.deltas.size(), 4u);
    EXPECT_EQ(g_Record.quits, 1);

    // The first run took its probe with it, so the second needs a new one as well as an empty
    // record.
    g_Record = Record{};
    g_Record.quitAtUpdate = 7;
    GameObject::Create("Probe")->AddComponent<ShellProbe>();
    EXPECT_EQ(Run(""), 0);  // no --frames: the game's own quit ends it
    EXPECT_EQ(g_Record.deltas.size(), 7u);
    EXPECT_EQ(g_Record.quits, 1);
}

TEST_F(HeadlessShellTest, AFailingScriptEndsTheRunWithExitCode2) {
    // 0.1 s is 6 frames of 1/60 s, so the wait gives up after 2 + 6 = 8 frames and the last line
    // is not reached.
    EXPECT_EQ(Run("frames 2\nwaitfor Nowhere 0.1\nframes 100\n"), 2);
    EXPECT_EQ(g_Record.deltas.size(), 8u);  // 2 frames, then 0.1 s
    EXPECT_EQ(g_Record.quits, 1);           // still a clean shutdown
    EXPECT_TRUE(LogHas("shell.script:2:"));
}

TEST_F(HeadlessShellTest, FramesCapAScriptAndTheReportIsWritten) {
    LaunchOptions options;
    options.Frames = 12;
    options.ReportFile = ::testing::TempDir() + "headless_report_" + std::to_string(getpid()) + ".json";
    // Reaching the frame limit with the script unfinished is a normal end, so the code is 0.
    EXPECT_EQ(Run("frames 100\n", options), 0);
    EXPECT_EQ(g_Record.deltas.size(), 12u);
    std::ifstream in(options.ReportFile);
    // With exceptions off, a missing or malformed report gives a discarded value, which the next
    // line turns into a test failure.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["frames"], 12);
    EXPECT_GE(j["frame_time_ms"]["p99"].get<double>(), j["frame_time_ms"]["p50"].get<double>());
    EXPECT_EQ(j["draw_calls_per_frame"], 0.0);
    EXPECT_TRUE(j["counters"].contains("levels_won"));
}

// The picture's share of each frame is reported beside the frame, and stays inside it.
TEST_F(HeadlessShellTest, TheReportGivesTheRenderersShareOfEachFrame) {
    LaunchOptions options;
    options.Frames = 6;
    options.ReportFile = ::testing::TempDir() + "headless_render_" + std::to_string(getpid()) + ".json";
    RenderHooks slow;
    slow.Initialize = [] { return true; };
    // sleep_for blocks for at least the time asked, so 3 ms is a firm lower bound for the median
    // render time, while an upper bound would depend on the machine's load.
    slow.DrawFrame = [](int, int) { std::this_thread::sleep_for(std::chrono::milliseconds(3)); };
    slow.GetCounts = [] { return FrameCounts{7, 2, 100}; };
    options.Headless = true;
    // Calls the shell directly because the Run helper passes no render hooks; that is also why
    // Headless is set by hand above.
    ASSERT_EQ(HeadlessShell::Run(options, nullptr, &slow), 0);
    std::ifstream in(options.ReportFile);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    ASSERT_TRUE(j.contains("render_time_ms"));
    const double render = j["render_time_ms"]["p50"].get<double>();
    EXPECT_GE(render, 3.0);
    EXPECT_GE(j["frame_time_ms"]["p50"].get<double>(), render);
    EXPECT_EQ(j["draw_calls_per_frame"], 7.0);

    // The second run writes to the same path, so the first report is removed to keep it from being
    // read again.
    std::remove(options.ReportFile.c_str());
    ASSERT_EQ(Run("", options), 0);  // nothing drawn: no render series
    std::ifstream again(options.ReportFile);
    nlohmann::json plain = nlohmann::json::parse(again, nullptr, false);
    ASSERT_FALSE(plain.is_discarded());
    EXPECT_EQ(plain["frames"], 6);
    EXPECT_FALSE(plain.contains("render_time_ms"));
}

}  // namespace
}  // namespace engine
