// Per-frame cost of the tween engine with many tweens running at once.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEngine.h"

using namespace engine;

namespace {

// N endless local-move tweens (one per object), stepping frames: ns per tween per frame.
void RunningTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().SetFixedDeltaTime(1000.0f);  // no fixed steps: the frame is the tweens
    TweenEngine& tweens = engine.AddSystem<TweenEngine>();
    for (int i = 0; i < n; ++i) {
        Transform& t = engine.CreateObject("T")->transform();
        tweens.LocalMove(t, Vector3(1.0f, 2.0f, 0.0f), 1.0f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RunningTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same through custom getter/setter tweens of plain floats (no transforms).
void RunningFloatTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().SetFixedDeltaTime(1000.0f);
    TweenEngine& tweens = engine.AddSystem<TweenEngine>();
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < n; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        tweens.To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RunningFloatTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Making and finishing short punches every frame (a stream of gate labels): churn of the pool.
void PunchChurn(benchmark::State& state) {
    Engine engine;
    engine.time().SetFixedDeltaTime(1000.0f);
    TweenEngine& tweens = engine.AddSystem<TweenEngine>();
    std::vector<Transform*> targets;
    for (int i = 0; i < 100; ++i) targets.push_back(&engine.CreateObject("L")->transform());
    size_t next = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            tweens.PunchScale(*targets[next], Vector3(0.1f), 0.2f, 10, 1);
            next = (next + 1) % targets.size();
        }
        engine.Step(1.0f / 60.0f);
    }
}
BENCHMARK(PunchChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
