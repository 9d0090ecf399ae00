// BM_RunnerLevelLoad: the frames of a level change as the shipped game plays them. Each iteration
// goes from one level through the transition scene to the next, maps 2 to 30 and on into the
// scaled rounds, each frame stepped and drawn to the null device as `polypod --headless` does.
// The timed part is the processor time of the frame that opens the level; the worst frame of the
// transition before it (where the next level is built ahead) is a counter of its own.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/GameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/runner/GameContral.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;

double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

// One frame as the headless shell runs it; its processor time in microseconds.
double Frame() {
    const double start = ThreadCpuUs();
    engine::Engine::Step(kFrame);
    engine::Renderer::RenderFrame(kWidth, kHeight);
    return ThreadCpuUs() - start;
}

bool LevelReady() {
    return game::GameContral::Inst && game::GameContral::Inst->IsReady &&
           engine::SceneManager::GetActiveSceneName().rfind('S', 0) == 0;
}

// Until the level is ready, every frame drawn (false when it does not come).
bool FramesUntilReady() {
    for (int i = 0; i < 600; ++i) {
        if (LevelReady())
            return true;
        Frame();
    }
    return false;
}

void BM_RunnerLevelLoad(benchmark::State& state) {
    std::filesystem::path dir;
    if (!bench::StartHeadlessGame(state, "load", kWidth, kHeight, dir))
        return;
    engine::SceneManager::LoadScene("Boot");
    if (!FramesUntilReady()) {
        state.SkipWithError("the first level did not open");
        engine::Renderer::Shutdown();
        bench::EndGameBench(dir);
        return;
    }
    game::DataContral::playerData->ShowNewPlayerTutorial = false;
    std::vector<double> loadUs, transitionUs;
    int level = game::DataContral::playerData->Level;
    for (auto _ : state) {
        game::DataContral::playerData->Level = ++level;
        engine::SceneManager::LoadScene("LoadScene");
        double worstTransition = 0.0;
        double load = 0.0;
        for (int i = 0; i < 600 && load == 0.0; ++i) {
            const bool opens = engine::SceneManager::HasPendingLoad() &&
                               engine::SceneManager::GetActiveSceneName() == "LoadScene";
            const double us = Frame();
            if (opens)
                load = us;
            else
                worstTransition = std::max(worstTransition, us);
        }
        if (load == 0.0 || !FramesUntilReady()) {
            state.SkipWithError("a level did not open");
            break;
        }
        state.SetIterationTime(load * 1e-6);
        loadUs.push_back(load);
        transitionUs.push_back(worstTransition);
    }
    if (!loadUs.empty()) {
        std::vector<double> sorted = loadUs;
        std::sort(sorted.begin(), sorted.end());
        state.counters["load_p50_us"] = sorted[sorted.size() / 2];
        state.counters["load_max_us"] = sorted.back();
        state.counters["transition_max_us"] = *std::max_element(transitionUs.begin(), transitionUs.end());
    }
    engine::Renderer::Shutdown();
    bench::EndGameBench(dir);
}
// 40 level changes: maps 2 to 30, then the first scaled round.
BENCHMARK(BM_RunnerLevelLoad)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(40)->Repetitions(3);

}  // namespace
