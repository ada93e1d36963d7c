// Cost of the engine core: hook dispatch over many components, resuming many routines, and tearing
// down many objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

struct Ticker : Component {
    int n = 0;
    void OnUpdate() override { ++n; }
    void OnLateUpdate() override { n += 2; }
};

// Engine::Step over N active components, each with an update and a late-update hook.
void HookDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().SetFixedDeltaTime(1000.0f);  // per-frame hooks only
    engine.BeginBuild();
    for (int i = 0; i < n; ++i) engine.CreateObject("T")->AddComponent<Ticker>();
    engine.EndBuild();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HookDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Inert : Component {};

// The same with three components beside each ticker that override no per-frame hook, as a ball carries
// a body, a collider and a renderer: they cost nothing per frame. Reported per object.
void HookDispatchWithInertComponents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().SetFixedDeltaTime(1.0f / 60.0f);  // a fixed step every frame, overridden by none
    engine.BeginBuild();
    for (int i = 0; i < n; ++i) {
        GameObject* g = engine.CreateObject("T");
        g->AddComponent<Inert>();
        g->AddComponent<Ticker>();
        g->AddComponent<Inert>();
        g->AddComponent<Inert>();
    }
    engine.EndBuild();
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(HookDispatchWithInertComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Host : Component {};

Routine Loop(int* counter) {
    while (true) {
        ++*counter;
        co_await NextFrame();
    }
}

Routine Sleeper() {
    while (true) co_await WaitForSeconds(1000.0f);
}

// Resuming N routines that wait one frame each.
void RoutineResume(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().SetFixedDeltaTime(1000.0f);
    Host* host = engine.CreateObject("H")->AddComponent<Host>();
    int counter = 0;
    for (int i = 0; i < n; ++i) host->StartRoutine(Loop(&counter));
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Checking N routines whose timed waits are not over (the common idle case).
void RoutineIdleCheck(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().SetFixedDeltaTime(1000.0f);
    Host* host = engine.CreateObject("H")->AddComponent<Host>();
    for (int i = 0; i < n; ++i) host->StartRoutine(Sleeper());
    engine.Step(1.0f / 60.0f);
    for (auto _ : state) engine.Step(1.0f / 60.0f);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RoutineIdleCheck)->Arg(10000)->Unit(benchmark::kMicrosecond);

// How N objects go: the engine's end (roots in order), unloading their scene, destroying each in
// creation order, and destroying every child of one parent at the end of a frame.
enum class Teardown { EngineEnd, Unload, EachImmediately, ChildrenAtFrameEnd };

void TeardownOf(benchmark::State& state, Teardown how) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Scene& scene = engine->ActiveScene();
        std::vector<GameObject*> made;
        made.reserve(static_cast<size_t>(n));
        GameObject* parent = how == Teardown::ChildrenAtFrameEnd ? engine->CreateObject("Parent") : nullptr;
        for (int i = 0; i < n; ++i)
            made.push_back(engine->CreateObject("O", parent ? &parent->transform() : nullptr));
        state.ResumeTiming();
        switch (how) {
            case Teardown::EngineEnd:
                break;
            case Teardown::Unload:
                engine->UnloadScene(scene);
                break;
            case Teardown::EachImmediately:
                for (GameObject* g : made) engine->DestroyImmediate(g);
                break;
            case Teardown::ChildrenAtFrameEnd:
                for (GameObject* g : made) engine->Destroy(g);
                engine->Step(1.0f / 60.0f);
                break;
        }
        engine.reset();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(TeardownOf, EngineEnd, Teardown::EngineEnd)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TeardownOf, Unload, Teardown::Unload)->Arg(80000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TeardownOf, EachImmediately, Teardown::EachImmediately)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TeardownOf, ChildrenAtFrameEnd, Teardown::ChildrenAtFrameEnd)
    ->Arg(80000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
