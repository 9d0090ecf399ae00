// One free-roam frame without drawing: the shipped arena with its crowd (40 to 59 people on the
// navigation mesh, one more every 5 s; or topped up to 100), the monster at count 50 (52 stepping
// tentacles) circling under a held stick, the people it meets fleeing, the camera following. The
// monster is kept busy (no catches), so the crowd, and with it the load, stays the same through
// the run.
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
#include "game/freeroam/AIMap.h"
#include "game/freeroam/FreePlayer.h"

namespace {

// The arena as the frame benchmarks see it: the shipped scene, the monster at count 50 circling
// under a held stick and kept busy (no catches); crowd 0 keeps the crowd it spawned, else it is
// topped up to that many people.
void FreeRoamFrame(benchmark::State& state, int crowd) {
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
    if (monster == nullptr || !monster->joystick || !game::AIMap::Inst) {
        state.SkipWithError("the arena did not load");
        return;
    }
    for (size_t n = engine::FindObjectsOfType<game::AI>().size(); n < static_cast<size_t>(crowd); ++n)
        game::AIMap::Inst->CreatAI();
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

void BM_FreeRoamFrame(benchmark::State& state) {
    FreeRoamFrame(state, 0);
}
// Past 45 s of play the countdown ends the visit; 2000 frames stay well inside it.
BENCHMARK(BM_FreeRoamFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

// A crowd of 100, about what a whole visit grows to with a fast spawner: the target is 0.5 ms.
void BM_FreeRoamFrameCrowd100(benchmark::State& state) {
    FreeRoamFrame(state, 100);
}
BENCHMARK(BM_FreeRoamFrameCrowd100)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(5);

}  // namespace
