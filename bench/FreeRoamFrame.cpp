// One free-roam frame without drawing: the shipped arena with its crowd (40 to 59 people on the
// navigation mesh, one more every 5 s), the monster at count 50 (52 stepping tentacles) circling
// under a held stick, the people it meets fleeing, the camera following. The monster is kept busy
// (no catches), so the crowd, and with it the load, stays the same through the run.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/modules/Modules.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Joystick.h"
#include "game/data/DataContral.h"
#include "game/data/GameConfigurationsCodec.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/freeroam/AI.h"
#include "game/freeroam/FreePlayer.h"

namespace {

bool LoadFreeRoamData() {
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

void BM_FreeRoamFrame(benchmark::State& state) {
    engine::Engine::Reset();
    engine::Log::SetSink([](const engine::LogEntry&) {});
    engine::Random::InitState(11);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("polypod-bench-freeroam-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::SetContentPath(POLYPOD_CONTENT_DIR);
    engine::Application::SetPersistentDataPath(dir.string());
    polypod::RegisterModules();
    game::DataContral::ResetForTests();
    game::EvtDispatcher::ResetForTests();
    if (!LoadFreeRoamData()) {
        state.SkipWithError("the data layer did not load");
        return;
    }
    game::DataContral::GetCurrentWorld().Num.SetLV(50);
    engine::SceneManager::LoadScene("Play");
    engine::Engine::StepFrames(2);
    game::FreePlayer* monster = game::FreePlayer::Inst.Get();
    if (monster == nullptr || !monster->joystick) {
        state.SkipWithError("the arena did not load");
        return;
    }
    // A held stick turning slowly: the monster circles the middle of the arena.
    float angle = 0.0f;
    monster->joystick->onValueChanged.AddListener([&angle, monster](engine::Vector2) {
        angle += 0.01f;
        monster->Steer(engine::Vector2(std::cos(angle), std::sin(angle)) * 0.6f);
    });
    monster->IsAttack = true;
    engine::Engine::StepFrames(60);

    for (auto _ : state)
        engine::Engine::Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations());
    state.counters["people"] = static_cast<double>(engine::FindObjectsOfType<game::AI>().size());
    state.counters["tentacles"] = static_cast<double>(monster->GetTentacleCount());

    engine::Engine::Reset();
    game::DataContral::ResetForTests();
    game::EvtDispatcher::ResetForTests();
    engine::Resources::UnloadAll();
    engine::Log::SetSink({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// Past 45 s of play the countdown ends the visit; 2000 frames stay well inside it.
BENCHMARK(BM_FreeRoamFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

}  // namespace
