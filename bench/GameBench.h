// GameBench: what the game-level frame benchmarks share: a clean engine with a silent log, a seeded
// random stream, the build's content, a fresh save folder and the shipped data layer.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/modules/Modules.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/data/DataContral.h"
#include "game/data/GameConfigurationsCodec.h"
#include "game/foundation/EvtDispatcher.h"

namespace bench {

/// A clean engine, a silent log and Random seeded with seed; the content path is the build's and
/// the save path a fresh folder named after tag, which is returned.
inline std::filesystem::path StartGameBench(const std::string& tag, std::uint64_t seed) {
    engine::Engine::Reset();
    engine::Log::SetSink([](const engine::LogEntry&) {});
    engine::Random::InitState(seed);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("polypod-bench-" + tag + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetContentPath(POLYPOD_CONTENT_DIR);
    engine::Application::SetPersistentDataPath(dir.string());
    return dir;
}

/// StartGameBench, then what `polypod --headless` installs before its first frame: the game's
/// modules, a clean data layer, a width x height screen, input and the null device. False (the
/// benchmark skipped) when the device does not start.
inline bool StartHeadlessGame(benchmark::State& state, const std::string& tag, int width, int height,
                              std::filesystem::path& dir) {
    dir = StartGameBench(tag, 7);
    polypod::RegisterModules();
    game::DataContral::ResetForTests();
    game::EvtDispatcher::ResetForTests();
    engine::Screen::SetSize(width, height);
    engine::Input::Install();
    if (!engine::Renderer::InitializeNull()) {
        state.SkipWithError("the null device did not start");
        return false;
    }
    return true;
}

/// The tuning record, the shipped tables and fresh save records, as the boot loads them.
inline bool LoadGameData() {
    if (!game::DataContral::LoadResourcesConfig())
        return false;
    std::ifstream in(std::string(POLYPOD_CONTENT_DIR) + "/StreamingAssets/GameConfigurations.bin",
                     std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    game::GameConfigurations config;
    if (!game::GameConfigurationsCodec::Decode(bytes.str(), config))
        return false;
    game::DataContral::SetExcleData(std::move(config));
    game::DataContral::LoadRecords();
    return true;
}

/// The times of the frames a benchmark steps one by one: real time, and the thread's processor
/// time read around it (outside the real-time window), so that a frame the core spent partly on
/// other programs is told apart from a frame that is slow itself.
class FrameTimes {
public:
    explicit FrameTimes(benchmark::State& state) {
        m_RealUs.reserve(static_cast<size_t>(state.max_iterations));
        m_CpuUs.reserve(static_cast<size_t>(state.max_iterations));
    }

    template <class Frame>
    void Time(Frame&& frame) {
        const double cpuStart = ThreadCpuUs();
        const auto start = std::chrono::steady_clock::now();
        frame();
        m_RealUs.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        m_CpuUs.push_back(ThreadCpuUs() - cpuStart);
    }

    size_t Count() const { return m_RealUs.size(); }

    /// frame_p50_us, frame_p99_us, frame_max_us (real time) and frame_cpu_p99_us,
    /// frame_cpu_max_us (processor time).
    void SetCounters(benchmark::State& state) {
        if (m_RealUs.empty())
            return;
        state.counters["frame_p50_us"] = Sorted(m_RealUs, 0.5);
        state.counters["frame_p99_us"] = Sorted(m_RealUs, 0.99);
        state.counters["frame_max_us"] = m_RealUs.back();
        state.counters["frame_cpu_p99_us"] = Sorted(m_CpuUs, 0.99);
        state.counters["frame_cpu_max_us"] = m_CpuUs.back();
    }

private:
    static double ThreadCpuUs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
    }

    // Sorts the list (once) and reads its q quantile.
    static double Sorted(std::vector<double>& us, double q) {
        std::sort(us.begin(), us.end());
        return us[std::min(us.size() - 1, static_cast<size_t>(q * static_cast<double>(us.size())))];
    }

    std::vector<double> m_RealUs;
    std::vector<double> m_CpuUs;
};

/// Drops the scene, the data layer, the event listeners and the loaded templates, gives the log
/// back and removes the save folder.
inline void EndGameBench(const std::filesystem::path& dir) {
    engine::Engine::Reset();
    game::DataContral::ResetForTests();
    game::EvtDispatcher::ResetForTests();
    engine::Resources::UnloadAll();
    engine::Log::SetSink({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace bench
