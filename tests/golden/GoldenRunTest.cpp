// Golden runs: the real binary plays a committed script headless with a fixed seed, and its log must
// match the committed expected log line by line. Refresh on purpose with tests/golden/update.sh.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kGoldenDir = fs::path(POLYPOD_SOURCE_DIR) / "tests" / "golden";

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard error, filtered
};

std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void WriteLines(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
}

/// Runs argv (no shell) with standard error into errFile and standard output into outFile.
int Spawn(const std::vector<std::string>& args, const fs::path& outFile, const fs::path& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// The one thing in the log that differs by machine rather than by behaviour: where the build put
// the content and where this run keeps its save. Both become placeholders.
std::string Filter(std::string line, const std::string& contentDir, const std::string& dataDir) {
    for (const auto& [from, to] : {std::pair{contentDir, std::string("<content>")}, {dataDir, "<data>"}}) {
        for (size_t at = line.find(from); at != std::string::npos; at = line.find(from, at + to.size()))
            line.replace(at, from.size(), to);
    }
    return line;
}

RunResult PlayScript(const std::string& name, const fs::path& work,
                     const std::vector<std::string>& extra = {}) {
    const fs::path dataDir = work / "data";
    fs::create_directories(dataDir);
    const std::string binary = POLYPOD_BINARY_DIR "/polypod";
    const std::string contentDir = POLYPOD_BINARY_DIR "/content";
    RunResult run;
    std::vector<std::string> args{binary,       "--headless",
                                  "--seed",     "7",
                                  "--content",  contentDir,
                                  "--data-dir", dataDir.string(),
                                  "--script",   (kGoldenDir / (name + ".txt")).string(),
                                  "--report",   (work / "report.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    run.exitCode = Spawn(args, work / "stdout.txt", work / "stderr.txt");
    for (const std::string& line : ReadLines(work / "stderr.txt"))
        run.lines.push_back(Filter(line, contentDir, dataDir.string()));
    // How many frames the script took: every waitfor ends on a state of the game, so a change in
    // pace shows here even when it logs nothing. (The report's frame times are wall clock: left out.)
    std::ifstream report(work / "report.json");
    const nlohmann::json json = nlohmann::json::parse(report, nullptr, false);
    if (!json.is_discarded() && json.contains("frames"))
        run.lines.push_back("R frames " + std::to_string(json["frames"].get<long long>()));
    return run;
}

std::string UnifiedDiff(const fs::path& expected, const fs::path& actual, const fs::path& work) {
    const fs::path out = work / "diff.txt";
    Spawn({"diff", "-u", expected.string(), actual.string()}, out, work / "diff-stderr.txt");
    std::ifstream in(out);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class GoldenRun : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenRun, LogMatchesTheExpectedLog) {
    const std::string name = GetParam();
    const fs::path work =
        fs::path(::testing::TempDir()) / ("polypod-golden-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const RunResult run = PlayScript(name, work);
    ASSERT_EQ(run.exitCode, 0) << "the script did not play through; log:\n"
                               << UnifiedDiff("/dev/null", work / "stderr.txt", work);

    const fs::path expected = kGoldenDir / "expected" / (name + ".log");
    const fs::path actual = work / (name + ".log");
    WriteLines(actual, run.lines);
    if (const char* update = std::getenv("POLYPOD_GOLDEN_UPDATE"); update != nullptr && update[0] == '1') {
        WriteLines(expected, run.lines);
        GTEST_SKIP() << "wrote " << expected;
    }
    ASSERT_TRUE(fs::exists(expected)) << expected << " is missing; write it with tests/golden/update.sh";
    const std::vector<std::string> want = ReadLines(expected);
    ASSERT_FALSE(want.empty()) << expected << " is empty";
    if (run.lines != want) {
        ADD_FAILURE()
            << "the run's log differs from " << expected << ":\n"
            << UnifiedDiff(expected, actual, work)
            << "If the change is intended, refresh it (in a commit of its own): tests/golden/update.sh";
    }
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Scripts, GoldenRun, ::testing::Values("first_level"));

// The same level on a struggling phone: eight frames a second stretch the coin shower past the win
// panel's move to the next level. The collected payout must still be in the save.
TEST(SlowFrames, TheFirstLevelsPayoutIsSavedAtEightFramesASecond) {
    const fs::path work = fs::path(::testing::TempDir()) / ("polypod-slow-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const RunResult run = PlayScript("first_level", work, {"--frame-time", "0.125"});
    ASSERT_EQ(run.exitCode, 0) << UnifiedDiff("/dev/null", work / "stderr.txt", work);
    ASSERT_FALSE(run.lines.empty());
    EXPECT_LT(std::stoi(run.lines.back().substr(std::string("R frames ").size())), 2742 / 5)
        << "the frames were not 1/8 s long";

    engine::KeyValueStore save;
    ASSERT_TRUE(save.Open((work / "data" / "save.db").string()));
    const nlohmann::json player = nlohmann::json::parse(save.Load("PlayerInfo", "{}"), nullptr, false);
    ASSERT_TRUE(player.is_object());
    EXPECT_EQ(player.value("Level", -1), 1);
    // Map 1 pays (1 + 0) x 40 at a factor of at least 2 on the 100 a new player starts with.
    EXPECT_GE(player.at("WorldInfos").at(0).at("Money").get<float>(), 100.0f + 2 * 40.0f);
    save.Close();
    fs::remove_all(work);
}

}  // namespace
