// BM_RunnerLevel: headless frames of a real level as the shipped game plays it: map 8 (gates,
// crates, a wall, diamonds and a rival) built by the level controller, the main panel up, the
// finger pressed on start and then held still, each frame stepped and drawn to the null device as
// `polypod --headless` does. Counters: the per-frame p50, p99 and worst time, and the draw calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/modules/Modules.h"
#include "bench/GameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/data/DataContral.h"
#include "game/data/PlayerInfo.h"
#include "game/data/WorldModel.h"
#include "game/foundation/EvtDispatcher.h"
#include "game/runner/GameContral.h"
#include "game/runner/InputManager.h"
#include "game/runner/Player.h"
#include "game/ui/MainPanel.h"
#include "game/ui/UIRoot.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMap = 8;
constexpr int kCountUpgrade = 8;  // what the autoplay owns when it reaches map 8

bool LevelReady() {
    return game::GameContral::Inst && game::GameContral::Inst->IsReady && game::UIRoot::Inst &&
           game::UIRoot::Inst->Get<game::MainPanel>() != nullptr &&
           engine::SceneManager::GetActiveSceneName().rfind('S', 0) == 0;
}

bool Running() {
    game::InputManager* input = game::InputManager::Instance();
    return input != nullptr && input->IsReady;
}

std::optional<engine::Vector2> StartButton() {
    game::MainPanel* main = game::UIRoot::Inst ? game::UIRoot::Inst->Get<game::MainPanel>() : nullptr;
    engine::Transform* start = main != nullptr ? main->GetTransform().Find("Buttom/Start") : nullptr;
    auto* rect = start != nullptr ? start->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr || !start->GetGameObject().IsActiveInHierarchy())
        return std::nullopt;
    engine::UiSystem::Layout();
    const auto corners = rect->GetWorldCorners();
    return engine::Vector2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
}

// From a fresh save to map kMap running under a held finger; false when a step does not come.
bool StartLevel() {
    engine::SceneManager::LoadScene("Boot");
    if (!engine::Engine::StepUntil(LevelReady, 10.0f, kFrame))
        return false;
    game::DataContral::playerData->Level = kMap - 1;
    game::DataContral::playerData->ShowNewPlayerTutorial = false;
    game::DataContral::GetCurrentWorld().Num.SetLV(kCountUpgrade);
    game::UIRoot::Inst->Close<game::MainPanel>();
    const uint64_t before = game::GameContral::Inst->GetGameObject().GetInstanceID();
    engine::SceneManager::LoadScene("LoadScene");
    const auto rebuilt = [before] {
        return game::GameContral::Inst && game::GameContral::Inst->GetGameObject().GetInstanceID() != before;
    };
    if (!engine::Engine::StepUntil(rebuilt, 5.0f, kFrame) ||
        !engine::Engine::StepUntil(LevelReady, 5.0f, kFrame))
        return false;
    // Press start (the panel may still be sliding in: press again until the run begins).
    for (int attempt = 0; attempt < 20 && !Running(); ++attempt) {
        if (const std::optional<engine::Vector2> at = StartButton()) {
            engine::InputFeed::PointerDown(*at);
            engine::Engine::Step(kFrame);
            engine::InputFeed::PointerUp(*at);
        }
        engine::Engine::StepFrames(10);
    }
    if (!Running())
        return false;
    engine::InputFeed::PointerDown(engine::Vector2(kWidth * 0.5f, kHeight * 0.42f));
    engine::Engine::StepFrames(30);  // legs grown, the camera behind the avatar
    return true;
}

void BM_RunnerLevel(benchmark::State& state) {
    std::filesystem::path dir;
    if (!bench::StartHeadlessGame(state, "level", kWidth, kHeight, dir))
        return;
    if (!StartLevel()) {
        state.SkipWithError("map 8 did not start running");
        engine::Renderer::Shutdown();
        bench::EndGameBench(dir);
        return;
    }

    bench::FrameTimes frames(state);
    long long drawCalls = 0;
    for (auto _ : state) {
        frames.Time([] {
            engine::Engine::Step(kFrame);
            engine::Renderer::RenderFrame(kWidth, kHeight);
        });
        drawCalls += engine::Renderer::GetStats().drawCalls;
    }
    state.SetItemsProcessed(state.iterations());
    if (frames.Count() > 0)
        state.counters["draw_calls"] = static_cast<double>(drawCalls) / static_cast<double>(frames.Count());
    frames.SetCounters(state);
    game::Player* avatar = game::GameContral::Inst ? game::GameContral::Inst->player : nullptr;
    state.counters["avatar_z"] = avatar != nullptr ? avatar->GetTransform().GetPosition().z : 0.0;
    state.counters["tentacles"] = avatar != nullptr ? avatar->GetTentacleCount() : 0;

    engine::Renderer::Shutdown();
    bench::EndGameBench(dir);
}
// 1,200 frames (20 s): from the start past the first gates, the crates and the wall to the rival,
// still short of the drop the held finger would run into.
BENCHMARK(BM_RunnerLevel)->Unit(benchmark::kMicrosecond)->Iterations(1200)->Repetitions(5);

}  // namespace
