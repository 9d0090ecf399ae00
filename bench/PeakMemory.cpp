// BM_HeadlessRunPeakRss: the shipped binary's peak resident memory (what `/usr/bin/time -v` calls
// its maximum resident set size) over a headless autoplay run of seed 7: its libraries, the live
// level, the level loads. Arguments: frames, and 1 for a run with --report (the null renderer
// builds every frame: meshes, glyph atlas). One run an iteration; the time is the run's own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

void BM_HeadlessRunPeakRss(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("polypod-bench-rss-" + std::to_string(getpid()));
    std::vector<std::string> args{POLYPOD_BINARY_DIR "/polypod",  "--headless", "--autoplay", "--frames",
                                  std::to_string(state.range(0)), "--seed",     "7",          "--data-dir",
                                  (dir / "data").string()};
    if (state.range(1) != 0) {
        args.push_back("--report");
        args.push_back((dir / "report.json").string());
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            state.SkipWithError("cannot start the game");
            break;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the run did not end with exit code 0");
            break;
        }
        state.counters["max_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessRunPeakRss)
    ->ArgNames({"frames", "report"})
    ->Args({216000, 0})
    ->Args({216000, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
