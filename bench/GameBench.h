// GameBench: what the game-level frame benchmarks share: a clean engine with a silent log, a seeded
// random stream, the build's content, a fresh save folder and the shipped data layer.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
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

/// Per-frame counters from the frame times in microseconds: frame_p50_us, frame_p99_us and
/// frame_max_us (the list is sorted on the way).
inline void SetFrameCounters(benchmark::State& state, std::vector<double>& frameUs) {
    if (frameUs.empty())
        return;
    std::sort(frameUs.begin(), frameUs.end());
    const auto at = [&frameUs](double q) {
        return frameUs[std::min(frameUs.size() - 1,
                                static_cast<size_t>(q * static_cast<double>(frameUs.size())))];
    };
    state.counters["frame_p50_us"] = at(0.5);
    state.counters["frame_p99_us"] = at(0.99);
    state.counters["frame_max_us"] = frameUs.back();
}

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
