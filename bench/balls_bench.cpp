// A stream of balls through gates into goals (the scenario in tests/support/BallStreamScenario.h) at
// about 500, 1 000 and 2 000 live balls: the time per frame of everything but Bullet's own step (the game's
// components, the multiplication routines, contacts delivered to balls and goals, pooling, tweens), the
// time of Bullet's step, and heap allocations per ball taken from the pool.
//
// Each benchmark iteration is one frame of one fixed step (1/60 s), after 6 s of play let the stream
// settle untimed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/physics/PhysicsWorld.h"
#include "game/ballsystem/BallManager.h"
#include "support/AllocationCounter.h"
#include "support/BallStreamScenario.h"

namespace {

constexpr int kSettleFrames = 360;

void BallStream(benchmark::State& state) {
    const int live = static_cast<int>(state.range(0));
    const int lanes = static_cast<int>(state.range(1));
    scenarios::BallStreamScenario scene(live, lanes);
    for (int i = 0; i < kSettleFrames; ++i) scene.Step();

    const long allocationsBefore = AllocationCount();
    const int64_t spawnedBefore = scene.Spawned();
    const int64_t scoredBefore = scene.Scored();
    const double simulationBefore = scene.SimulationSeconds();
    double frameSeconds = 0.0, liveSum = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Step();
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        liveSum += static_cast<double>(scene.Live());
        ++frames;
    }
    const double simulation = scene.SimulationSeconds() - simulationBefore;
    const double spawned = static_cast<double>(scene.Spawned() - spawnedBefore);
    state.counters["frame_ms"] = 1e3 * frameSeconds / static_cast<double>(frames);
    state.counters["live_balls"] = liveSum / static_cast<double>(frames);
    state.counters["logic_ms"] = 1e3 * (frameSeconds - simulation) / static_cast<double>(frames);
    state.counters["bullet_ms"] = 1e3 * simulation / static_cast<double>(frames);
    state.counters["spawned_per_frame"] = spawned / static_cast<double>(frames);
    state.counters["scored_per_frame"] =
        static_cast<double>(scene.Scored() - scoredBefore) / static_cast<double>(frames);
    state.counters["allocs_per_spawn"] =
        spawned > 0 ? static_cast<double>(AllocationCount() - allocationsBefore) / spawned : 0.0;
    if (auto* physics = scene.engine().GetSystem<engine::PhysicsWorld>()) {
        const engine::PhysicsWorld::PairPools pools = physics->PairPoolUse();
        state.counters["peak_manifolds"] = pools.peakManifolds;
        state.counters["peak_algorithms"] = pools.peakAlgorithms;
        state.counters["manifold_capacity"] = pools.manifoldCapacity;
    }
}

}  // namespace

BENCHMARK(BallStream)
    ->Args({500, 4})
    ->Args({1000, 4})
    ->Args({2000, 8})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

BENCHMARK_MAIN();
