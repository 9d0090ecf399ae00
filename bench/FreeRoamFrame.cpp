// One free-roam frame without drawing: the shipped arena with its crowd (40 to 59 people on the
// navigation mesh, one more every 5 s), the monster at count 50 (52 stepping tentacles) circling
// under a held stick, the people it meets fleeing, the camera following. The monster is kept busy
// (no catches), so the crowd, and with it the load, stays the same through the run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "app/modules/Modules.h"
#include "bench/GameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/ui/Joystick.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/freeroam/AI.h"
#include "game/freeroam/FreePlayer.h"

namespace {

void BM_FreeRoamFrame(benchmark::State& state) {
    const std::filesystem::path dir = bench::StartGameBench("freeroam", 11);
    polypod::RegisterModules();
    game::DataContral::ResetForTests();
    game::EvtDispatcher::ResetForTests();
    if (!bench::LoadGameData()) {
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

    bench::EndGameBench(dir);
}
// Past 45 s of play the countdown ends the visit; 2000 frames stay well inside it.
BENCHMARK(BM_FreeRoamFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

}  // namespace
