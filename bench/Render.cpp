// CPU cost of submitting a runner-sized frame: 60 skinned tentacles of 20 bones and 200 boxes,
// drawn at 540 x 960 through the real GL renderer (Mesa under Xvfb). The bone writes of the
// game and the GPU's own work stay outside the timed part. The context is made the way the game
// makes its own, with Mesa's threaded dispatch, so software GL's vertex and triangle work runs
// on the driver's threads as a GPU's would; `mesa_glthread=false` measures it all on this one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kTentacles = 60;
constexpr int kBones = 20;
constexpr int kBoxes = 200;

void PoseTentacles(const std::vector<std::vector<Transform*>>& tentacles, float time) {
    for (size_t t = 0; t < tentacles.size(); ++t) {
        Vector3 base(static_cast<float>(t % 10) - 4.5f, 1.2f, static_cast<float>(t / 10) * 1.5f);
        const auto& bones = tentacles[t];
        for (size_t b = 0; b < bones.size(); ++b) {
            float s = static_cast<float>(b) / static_cast<float>(bones.size() - 1);
            Vector3 p = base + Vector3(std::sin(time * 3.0f + static_cast<float>(t)) * 0.3f * s,
                                       -1.2f * s + std::sin(s * 3.1f) * 0.5f, 0.8f * s);
            bones[b]->SetPosition(p);
        }
        for (size_t b = 0; b + 1 < bones.size(); ++b)
            bones[b]->LookAt(bones[b + 1]->GetPosition());
    }
}

void BM_RenderSubmit(benchmark::State& state) {
    OffscreenContext context(kWidth, kHeight);
    if (!context.IsValid()) {
        state.SkipWithError(("no GL context: " + context.GetError()).c_str());
        return;
    }
    Engine::Reset();
    Screen::SetSize(kWidth, kHeight);
    if (!Renderer::Initialize()) {
        state.SkipWithError("the renderer did not initialise");
        return;
    }
    {
        auto* cam = GameObject::Create("MainCamera")->AddComponent<Camera>();
        cam->GetTransform().SetPosition({0, 6, -8});
        cam->GetTransform().LookAt(Vector3(0, 0, 6));
        GameObject::Create("Sun")->AddComponent<Light>()->GetTransform().SetRotation(Euler(50, 30, 0));
        auto* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
        ground->SetMesh("plane", {Vector3(40, 1, 80), 1, 0});
        ground->SetMaterial("Track");
    }
    for (int i = 0; i < kBoxes; ++i) {
        auto* go = GameObject::Create("Box");
        go->GetTransform().SetPosition(
            {static_cast<float>(i % 10) - 4.5f, 0.3f, static_cast<float>(i / 10) * 1.2f});
        go->GetTransform().SetLocalScale(Vector3(0.5f));
        go->AddComponent<MeshRenderer>()->SetMaterial("Crate");
    }
    std::vector<std::vector<Transform*>> tentacles(kTentacles);
    for (int t = 0; t < kTentacles; ++t) {
        auto* go = GameObject::Create("Tentacl_UV");
        auto* bones = GameObject::Create("Bones");
        bones->GetTransform().SetParent(&go->GetTransform(), false);
        for (int b = 0; b < kBones; ++b) {
            auto* bone = GameObject::Create("Bone");
            bone->GetTransform().SetParent(&bones->GetTransform(), false);
            tentacles[t].push_back(&bone->GetTransform());
        }
        auto* model = GameObject::Create("Model");
        model->GetTransform().SetParent(&go->GetTransform(), false);
        auto* skin = model->AddComponent<SkinnedMeshRenderer>();
        skin->SetBonesRoot(&bones->GetTransform());
        skin->SetMaterial("Tentacle");
        skin->SetTubeShape(0.2f, 0.05f, static_cast<int>(state.range(0)), 10);
    }
    Engine::Step(1.0f / 60.0f);
    // Warm up: the driver compiles shader variants and builds mipmaps on first use.
    for (int i = 0; i < 5; ++i) {
        PoseTentacles(tentacles, 0.0f);
        Renderer::RenderFrame(kWidth, kHeight);
        context.Swap();
    }

    float time = 0.0f;
    RenderStats stats;
    double prepare = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        time += 1.0f / 60.0f;
        PoseTentacles(tentacles, time);
        state.ResumeTiming();
        Renderer::RenderFrame(kWidth, kHeight);
        state.PauseTiming();
        stats = Renderer::GetStats();
        prepare += stats.prepareMilliseconds;
        context.Swap();  // lets the GPU finish outside the timed part
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    // The renderer's own CPU work per frame, without the driver time inside GL calls.
    state.counters["prepare_ms"] = prepare / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations());
    Renderer::Shutdown();
    Engine::Reset();
}

// The argument is the rings along each tube (10 around): 16 is the default, 36 what the
// runner's tentacle template asks for.
BENCHMARK(BM_RenderSubmit)
    ->Arg(16)
    ->Arg(36)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
