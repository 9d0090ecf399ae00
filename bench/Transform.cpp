// Transform writes as the tentacles do them: every bone of every tentacle placed, aimed at the
// next, then read back, once a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr int kTentacles = 52;
constexpr int kBones = 20;

void BM_TransformWrite(benchmark::State& state) {
    engine::Engine::Reset();
    GameObject* avatar = GameObject::Create("Avatar");
    std::vector<std::vector<Transform*>> tentacles(kTentacles);
    for (int t = 0; t < kTentacles; ++t) {
        Transform* parent = &avatar->GetTransform();
        for (int b = 0; b < kBones; ++b) {
            GameObject* bone = GameObject::Create("Bone");
            bone->GetTransform().SetParent(parent, false);
            tentacles[t].push_back(&bone->GetTransform());
            parent = &bone->GetTransform();
        }
    }
    // The curve points come from the tentacle code; here they are fixed arcs carried forward.
    std::vector<std::vector<Vector3>> arcs(kTentacles);
    for (int t = 0; t < kTentacles; ++t) {
        float angle = t * 0.12f;
        for (int b = 0; b <= kBones; ++b) {
            float s = b / float(kBones);
            arcs[t].emplace_back(std::cos(angle) * s * 2, 1.5f - s * 1.5f + std::sin(s * 3) * 0.3f,
                                 std::sin(angle) * s * 2);
        }
    }
    float phase = 0;
    float sink = 0;
    for (auto _ : state) {
        phase += 0.016f;
        const Vector3 forward(0, 0, phase);
        avatar->GetTransform().SetPosition(Vector3(0, 1, 0) + forward);
        for (int t = 0; t < kTentacles; ++t) {
            auto& bones = tentacles[t];
            const auto& arc = arcs[t];
            for (int b = 0; b < kBones; ++b) {
                // Placed and aimed at the next bone in one write, as the tentacles do it.
                bones[b]->SetPositionAndRotation(arc[b] + forward, engine::LookRotation(arc[b + 1] - arc[b]));
            }
        }
        for (auto& bones : tentacles) {
            for (Transform* bone : bones)
                sink += bone->GetPosition().x;
        }
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kTentacles * kBones);
    engine::Engine::Reset();
}
BENCHMARK(BM_TransformWrite);

// The rotations of a tentacle's bone chain, one at a time and four at a time: 4,640 headings,
// as many as 232 tentacles of 20 bones turn each frame.
std::vector<Vector3> ChainHeadings() {
    std::vector<engine::Vector3> headings(4640);
    for (size_t i = 0; i < headings.size(); ++i) {
        const float a = 0.37f * static_cast<float>(i);
        headings[i] = engine::Vector3(std::sin(a), 0.6f * std::cos(1.3f * a), std::cos(a));
    }
    return headings;
}

void BM_LookRotation(benchmark::State& state) {
    const std::vector<engine::Vector3> headings = ChainHeadings();
    std::vector<engine::Quaternion> out(headings.size());
    for (auto _ : state) {
        for (size_t i = 0; i < headings.size(); ++i)
            out[i] = engine::LookRotation(headings[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(headings.size()));
}
BENCHMARK(BM_LookRotation)->Unit(benchmark::kMicrosecond);

void BM_LookRotations(benchmark::State& state) {
    const std::vector<engine::Vector3> headings = ChainHeadings();
    std::vector<engine::Quaternion> out(headings.size());
    for (auto _ : state) {
        // In chains of 15, as the tentacles hand them in.
        for (size_t i = 0; i < headings.size(); i += 15)
            engine::LookRotations(&headings[i], &out[i], std::min<size_t>(15, headings.size() - i));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(headings.size()));
}
BENCHMARK(BM_LookRotations)->Unit(benchmark::kMicrosecond);

}  // namespace
