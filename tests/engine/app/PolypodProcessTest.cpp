#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"

extern char** environ;

namespace {

struct Outcome {
    int exitCode = -1;
    std::string stderrText;
};

const std::string kPolypod = POLYPOD_BINARY_DIR "/polypod";

// CTest runs each test as its own process, in parallel: every file gets this process's prefix.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "polypod_" + std::to_string(getpid()) + "_" + name;
}

// Starts a program directly (no shell), stderr captured in errFile; -1 when it cannot start.
pid_t SpawnProgram(const std::string& binary, const std::vector<std::string>& args,
                   const std::string& errFile) {
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Outcome WaitFor(pid_t pid, const std::string& errFile) {
    Outcome out;
    if (pid < 0) {
        out.stderrText = "cannot start the program";
        return out;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    out.stderrText = ReadText(errFile);
    return out;
}

Outcome RunProgram(const std::string& binary, const std::vector<std::string>& args) {
    const std::string errFile = TempPath("stderr.txt");
    return WaitFor(SpawnProgram(binary, args, errFile), errFile);
}

Outcome RunPolypod(const std::vector<std::string>& args) {
    return RunProgram(kPolypod, args);
}

std::string TempFile(const std::string& name, const std::string& text) {
    std::string path = TempPath(name);
    std::ofstream(path) << text;
    return path;
}

std::string DataDir() {
    return TempPath("data");
}

TEST(PolypodProcess, HeadlessRunOf120FramesExitsZero) {
    Outcome o = RunPolypod({"--headless", "--frames", "120", "--data-dir", DataDir()});
    EXPECT_EQ(o.exitCode, 0) << o.stderrText;
    EXPECT_TRUE(std::filesystem::is_directory(DataDir()));
}

// SDL and its mixer are opened with a window or a sound device: a headless run, a report's too,
// maps neither them nor the X11, Wayland, PulseAudio and decoder libraries they pull in.
TEST(PolypodProcess, AHeadlessRunLoadsNoLibraryItDoesNotUse) {
    const std::string trace = TempPath("loader");
    ::setenv("LD_DEBUG", "files", 1);
    ::setenv("LD_DEBUG_OUTPUT", trace.c_str(), 1);
    Outcome o = RunPolypod({"--headless", "--autoplay", "--frames", "300", "--seed", "7", "--report",
                            TempPath("loader_report.json"), "--data-dir", DataDir()});
    ::unsetenv("LD_DEBUG");
    ::unsetenv("LD_DEBUG_OUTPUT");
    ASSERT_EQ(o.exitCode, 0) << o.stderrText;
    std::string loaded;
    const std::string prefix = std::filesystem::path(trace).filename().string() + ".";
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(trace).parent_path())) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) {
            loaded += ReadText(entry.path().string());
            std::filesystem::remove(entry.path());
        }
    }
    ASSERT_NE(loaded.find("file=libsqlite3"), std::string::npos) << "no loader trace:\n" << loaded;
    // No window nor sound, and the tables are decoded by the lite runtime, not the full one.
    for (const char* library : {"libSDL2-2.0", "libSDL2_mixer", "libX11", "libpulse", "libprotobuf.so"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " was loaded";
}

TEST(PolypodProcess, ExitCodesOfOptionsAndScripts) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* stderrHas;
    };
    const std::string bad = TempFile("bad.script", "frames 1\nwiggle 3\n");
    const std::string missing = TempFile("missing.script", "waitfor UIRoot/Nothing 0.2\n");
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"--bogus"}, 2, "unknown option '--bogus'"},
        {{"--frames", "abc"}, 2, "usage: polypod"},
        {{"--headless", "--script", bad, "--data-dir", DataDir()}, 2, "bad.script:2:"},
        {{"--headless", "--script", missing, "--data-dir", DataDir()}, 2, "missing.script:1:"},
        {{"--headless", "--script", "/nonexistent.script", "--data-dir", DataDir()},
         2,
         "/nonexistent.script"},
        {{"--headless", "--frames", "3", "--content", "/nonexistent/content"}, 2, "/nonexistent/content"},
    };
    for (const Case& c : cases) {
        Outcome o = RunPolypod(c.args);
        EXPECT_EQ(o.exitCode, c.exitCode) << c.args[0] << " " << o.stderrText;
        EXPECT_NE(o.stderrText.find(c.stderrHas), std::string::npos) << o.stderrText;
    }
}

TEST(PolypodProcess, ScriptedRunQuitsAndWritesItsReport) {
    const std::string script = TempFile("quit.script", "frames 9\nkey Space\nquit\nframes 500\n");
    const std::string report = TempPath("report.json");
    std::filesystem::remove(report);
    Outcome o = RunPolypod(
        {"--headless", "--script", script, "--seed", "7", "--report", report, "--data-dir", DataDir()});
    ASSERT_EQ(o.exitCode, 0) << o.stderrText;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["frames"], 12);  // 9, the key's two frames, the quit frame
}

// The report counts what the game played: the start button's tap and the level's start at least.
TEST(PolypodProcess, TheReportCountsTheSoundsPlayed) {
    const std::string script = TempFile(
        "sounds.script",
        "waitfor UIRoot/Root/MainPanel/Buttom/Start 10\nwait 1\nclick UIRoot/Root/MainPanel/Buttom/Start\n"
        "frames 30\nquit\n");
    const std::string report = TempPath("sounds_report.json");
    std::filesystem::remove(report);
    Outcome o = RunPolypod({"--headless", "--script", script, "--report", report, "--data-dir", DataDir()});
    ASSERT_EQ(o.exitCode, 0) << o.stderrText;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["counters"]["sounds_played"], 2) << j.dump();
}

// A stop signal ends the game the way closing its window does, with the quit-save; a second game
// on the same data folder refuses to start instead of overwriting the first one's progress.
TEST(PolypodProcess, StopSignalsQuitWithTheSaveAndASecondGameOnTheFolderRefusesToStart) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string dir = TempPath("signal-data");
        std::filesystem::remove_all(dir);
        {
            // A stored level the load clamps: only a save after the load writes the repaired 0.
            engine::KeyValueStore seed;
            ASSERT_TRUE(seed.Open(dir + "/save.db"));
            seed.Save("PlayerInfo", R"({"Level":-3})");
        }
        const std::string errFile = TempPath("signal-stderr.txt");
        pid_t game =
            SpawnProgram(kPolypod, {"--headless", "--frames", "100000000", "--data-dir", dir}, errFile);
        ASSERT_GT(game, 0);
        bool loaded = false;
        for (int i = 0; i < 400 && !loaded; ++i) {
            loaded = ReadText(errFile).find("PlayerInfo.Level -3 is out of range") != std::string::npos;
            if (!loaded)
                usleep(50 * 1000);
        }
        EXPECT_TRUE(loaded) << ReadText(errFile);

        if (signal == SIGTERM) {
            Outcome second = RunPolypod({"--headless", "--frames", "10", "--data-dir", dir});
            EXPECT_EQ(second.exitCode, 2);
            EXPECT_NE(second.stderrText.find("another Polypod is running on the data folder"),
                      std::string::npos)
                << second.stderrText;
        }

        kill(game, signal);
        Outcome first = WaitFor(game, errFile);
        EXPECT_EQ(first.exitCode, 0) << first.stderrText;
        EXPECT_NE(first.stderrText.find(": quitting"), std::string::npos) << first.stderrText;
        engine::KeyValueStore saved;
        ASSERT_TRUE(saved.Open(dir + "/save.db"));
        nlohmann::json player = nlohmann::json::parse(saved.Load("PlayerInfo", "{}"), nullptr, false);
        EXPECT_EQ(player.value("Level", -1), 0) << "the quit-save did not run";
        std::filesystem::remove_all(dir);
    }
}

// The app creates the bot for --autoplay; at eight frames a second 800 frames are 100 s of play.
TEST(PolypodProcess, AutoplayAtSlowFramesWinsTheFirstLevel) {
    const std::string report = TempPath("autoplay_report.json");
    std::filesystem::remove(report);
    std::filesystem::remove_all(DataDir());
    Outcome o = RunPolypod({"--headless", "--autoplay", "--frame-time", "0.125", "--frames", "800", "--seed",
                            "3", "--report", report, "--data-dir", DataDir()});
    ASSERT_EQ(o.exitCode, 0) << o.stderrText;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_GE(j["counters"]["levels_won"].get<double>(), 1.0) << o.stderrText;
    EXPECT_EQ(o.stderrText.find("\nE "), std::string::npos) << o.stderrText;
}

// The windowed face end to end on a virtual X server: window, GL context, the script, quit.
TEST(PolypodProcess, WindowedScriptedRunUnderXvfb) {
    const std::string xvfbRun = "/usr/bin/xvfb-run";
    // On the display the suite already runs on (./run test starts one); a nested xvfb-run now and
    // then fails to remove its own temporary folder and turns the game's exit code into its 5.
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (!display && !std::filesystem::exists(xvfbRun))
        GTEST_SKIP() << "no display and xvfb-run is not installed";
    auto windowed = [&](std::vector<std::string> args) {
        if (display)
            return RunProgram(kPolypod, args);
        args.insert(args.begin(), {"-a", "-s", "-screen 0 1024x1280x24", kPolypod});
        return RunProgram(xvfbRun, args);
    };
    const std::string script =
        TempFile("window.script", "frames 3\nclick Nothing/Here\n");  // fails on line 2: exit code 2
    Outcome failed = windowed({"--script", script, "--frames", "600", "--data-dir", DataDir()});
    if (failed.stderrText.find("cannot start SDL video") != std::string::npos) {
        GTEST_SKIP() << "no X server could start: " << failed.stderrText;
    }
    EXPECT_EQ(failed.exitCode, 2) << failed.stderrText;
    EXPECT_NE(failed.stderrText.find("window.script:2:"), std::string::npos) << failed.stderrText;

    const std::string shot = TempPath("window_shot.png");
    std::filesystem::remove(shot);
    const std::string quit =
        TempFile("window_quit.script", "frames 4\ndrag 0.1 0.5 0.9 0.5 0\nscreenshot " + shot + "\nquit\n");
    const std::string report = TempPath("window_report.json");
    Outcome ok = windowed({"--script", quit, "--size", "270x480", "--report", report, "--frames", "600",
                           "--data-dir", DataDir()});
    ASSERT_EQ(ok.exitCode, 0) << ok.stderrText;
    EXPECT_NE(ok.stderrText.find("I GL "), std::string::npos) << ok.stderrText;
    std::ifstream in(report);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["frames"], 8);  // 4, the drag's press and release, the screenshot's frame, the quit frame
    // The script's screenshot reaches the renderer, which writes the frame drawn after it.
    EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0u, 0u) << ok.stderrText;
}

}  // namespace
