// Tween advance and Bezier evaluation, the two per-frame costs of the tweening and curve code.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/BezierCurve.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Tween;

constexpr int kTweens = 10000;

// One item = one running float tween advanced by one frame (the frame's fixed cost is shared).
void BM_TweenAdvance(benchmark::State& state) {
    engine::Engine::Reset();
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + static_cast<float>(i % 7), 1.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Engine::Step(1.0f / 60.0f);  // start them: the first step reads their start values
    for (auto _ : state) {
        engine::Engine::Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    engine::Engine::Reset();
}
BENCHMARK(BM_TweenAdvance);

// One item = one evaluation of a five-point (degree 4) curve, as a tentacle bone does it.
void BM_BezierEval(benchmark::State& state) {
    engine::BezierCurve curve(std::vector<engine::Vector3>{
        {0, 0, 0}, {0.3f, 1.2f, 0.4f}, {0.8f, 1.6f, 1.1f}, {1.4f, 0.9f, 1.6f}, {1.7f, 0.0f, 2.0f}});
    float t = 0;
    for (auto _ : state) {
        engine::Vector3 p = curve.Evaluate(t);
        benchmark::DoNotOptimize(p);
        t += 0.001f;
        if (t > 1)
            t = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BezierEval);

}  // namespace
