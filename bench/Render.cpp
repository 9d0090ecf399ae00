// The whole cost of drawing a real runner frame: level 1 from a fresh save, played by the bot to
// its busiest moment (the frame that draws the most objects), then drawn again and again (still,
// or with the game going on a frame between draws) at 540 x 960 through the game's GL renderer
// (Mesa under Xvfb) until the GPU has finished it. The context is made the way the game makes its
// own, with Mesa's threaded dispatch, so the driver's thread and the rasteriser are inside the
// timed part, as a phone's GPU would be.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "app/modules/Modules.h"
#include "bench/GameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "game/bot/AutoPlayer.h"
#include "game/data/DataContral.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/GameContral.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"
#include "game/ui/VFX.h"
#include "game/ui/WinPanel.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;

bool StepUntil(const std::function<bool()>& done, float seconds) {
    return Engine::StepUntil(done, seconds, kFrame);
}

// A fresh save booted to level 1's start button, with the bot playing; false if it never got there.
bool BootLevelOne() {
    game::DataContral::ResetForTests();
    game::EvtDispatcher::ResetForTests();
    game::VFX::ResetForTests();
    game::TutorialManager::ResetForTests();
    Resources::UnloadAll();
    Screen::SetSize(kWidth, kHeight);
    SceneManager::LoadScene("Boot");
    const bool ready = StepUntil(
        [] {
            return game::GameContral::Inst && game::GameContral::Inst->IsReady && game::UIRoot::Inst &&
                   game::UIRoot::Inst->Get<game::MainPanel>() != nullptr;
        },
        10.0f);
    if (!ready)
        return false;
    GameObject* go = GameObject::Create("AutoPlayer");
    DontDestroyOnLoad(go);
    go->AddComponent<game::AutoPlayer>()->Shop = false;
    return true;
}

bool LevelWon() {
    return game::UIRoot::Inst && game::UIRoot::Inst->Get<game::WinPanel>() != nullptr;
}

// Plays level 1 counted by the null device and returns how many frames after the start button
// it drew the most objects, or -1. Instances, not draw calls, so batching does not move the moment.
int FindBusiestFrame() {
    const std::filesystem::path dir = bench::StartGameBench("render-scout", 7);
    int busiest = -1;
    if (BootLevelOne() && Renderer::InitializeNull()) {
        int64_t most = -1;
        int frame = 0;
        StepUntil(
            [&] {
                Renderer::RenderFrame(kWidth, kHeight);
                if (Renderer::GetStats().instances > most) {
                    most = Renderer::GetStats().instances;
                    busiest = frame;
                }
                ++frame;
                return LevelWon();
            },
            60.0f);
    }
    Renderer::Shutdown();
    bench::EndGameBench(dir);
    return busiest;
}

void BM_RenderSubmit(benchmark::State& state) {
    OffscreenContext context(kWidth, kHeight);
    if (!context.IsValid()) {
        state.SkipWithError(("no GL context: " + context.GetError()).c_str());
        return;
    }
    polypod::RegisterModules();
    static const int busiest = FindBusiestFrame();  // the same for every repetition
    if (busiest < 0) {
        state.SkipWithError("level 1 did not play through");
        return;
    }
    const std::filesystem::path dir = bench::StartGameBench("render", 7);
    if (!BootLevelOne()) {
        state.SkipWithError("level 1 did not start");
        bench::EndGameBench(dir);
        return;
    }
    // The same run again up to the busiest frame (undrawn: the drawing does not steer the game),
    // then the GL renderer takes over.
    Engine::StepFrames(busiest, kFrame);
    if (!Renderer::Initialize()) {
        state.SkipWithError("the renderer did not initialise");
        bench::EndGameBench(dir);
        return;
    }
    // Warm up: the driver compiles shader variants and uploads meshes and textures on first use.
    for (int i = 0; i < 5; ++i) {
        Renderer::RenderFrame(kWidth, kHeight);
        context.Swap();
    }
    context.Finish();

    // Still: the busiest frame again and again, so whatever the renderer keeps from the last
    // frame is all reused. Playing: the game goes on a frame between draws, as in play.
    const bool playing = state.range(0) != 0;
    RenderStats stats;
    double prepare = 0.0;
    int64_t moved = 0;
    for (auto _ : state) {
        Renderer::RenderFrame(kWidth, kHeight);
        context.Finish();
        stats = Renderer::GetStats();
        prepare += stats.prepareMilliseconds;
        moved += stats.mergedMoved;
        state.PauseTiming();
        context.Swap();
        if (playing)
            Engine::StepFrames(1, kFrame);
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["busiest_frame"] = busiest;
    // The renderer's own CPU work per frame, without the driver time inside GL calls.
    const auto perFrame = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["prepare_ms"] = prepare / perFrame;
    // Small meshes moved into the world again per frame (the rest were kept from the last frame).
    state.counters["merged_moved"] = static_cast<double>(moved) / perFrame;
    state.SetItemsProcessed(state.iterations());
    Renderer::Shutdown();
    bench::EndGameBench(dir);
}

// Fixed iterations: each run boots and plays the level again, so it runs once per repetition.
BENCHMARK(BM_RenderSubmit)
    ->ArgName("playing")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
