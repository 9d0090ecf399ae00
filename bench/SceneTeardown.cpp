// BM_SceneTeardown: what the frame that leaves a runner level spends on the old scene's objects:
// a tree of 5,000 objects shaped like a level's (a few deep branches of small parts, one object
// in three with a behaviour whose OnDisable and OnDestroy run), put out of play as a scene load
// does (hooks run, Refs dead, unlisted; the memory is freed over later frames, outside the timing).
// renderers:1 gives one object in seven a mesh renderer, about as many as a level draws.
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/render/MeshRenderer.h"

namespace {

int g_Hooks = 0;

class Part : public engine::Behaviour {
    POLYPOD_COMPONENT(Part)
public:
    void OnDisable() override { ++g_Hooks; }
    void OnDestroy() override { ++g_Hooks; }
};

constexpr int kBranches = 50;
constexpr int kParts = 25;  // under each branch
constexpr int kPieces = 3;  // under each part: 50 * 25 * 4 = 5,000 objects and the branches

engine::GameObject* BuildLevelShapedTree(bool renderers) {
    engine::GameObject* root = engine::GameObject::Create("Level");
    int n = 0;
    auto add = [&](engine::Transform& parent) {
        engine::GameObject* go = engine::GameObject::Create("o");
        go->GetTransform().SetParent(&parent, false);
        if (n % 3 == 0)
            go->AddComponent<Part>();
        if (renderers && n % 7 == 0)
            go->AddComponent<engine::MeshRenderer>();
        ++n;
        return go;
    };
    for (int b = 0; b < kBranches; ++b) {
        engine::GameObject* branch = add(root->GetTransform());
        for (int p = 0; p < kParts; ++p) {
            engine::GameObject* part = add(branch->GetTransform());
            for (int k = 0; k < kPieces; ++k)
                add(part->GetTransform());
        }
    }
    return root;
}

void BM_SceneTeardown(benchmark::State& state) {
    engine::Engine::Reset();
    for (auto _ : state) {
        state.PauseTiming();
        engine::GameObject* root = BuildLevelShapedTree(state.range(0) != 0);
        state.ResumeTiming();
        engine::DestroyOverFrames(root);
        state.PauseTiming();
        engine::Engine::Reset();  // frees what the frames after the load would
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(g_Hooks);
    state.SetItemsProcessed(state.iterations() * (1 + kBranches * (1 + kParts * (1 + kPieces))));
}
BENCHMARK(BM_SceneTeardown)
    ->ArgName("renderers")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5);

}  // namespace
