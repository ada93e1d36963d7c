// Frames of the game's own scenes from content/, drawn offscreen at the size the browser test's phone
// gives them (780 x 1386 pixels): the engine step and the drawing of one 1/60 s frame, the time
// reported with the rasterising finished, and step_ms and step_draw_ms without it, as the web build's
// page measures its frames (stepMs, cpuMs), so the two builds can be set side by side. The frame goes
// through the window's closed inspector as the window's does (its time controls, the UI's timer and
// its overlay), so what a closed inspector costs is in these numbers.
//
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bench/scene_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "engine/backends/OffscreenRenderer.h"
#include "engine/backends/gl/UIOverlay.h"
#include "engine/backends/inspector/Inspector.h"
#include "engine/backends/inspector/OverlayTimer.h"
#include "engine/content/AssetStore.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/runtime/Runtime.h"
#include "kit/modules/gameloop/GameManager.h"
#include "support/GameRuntime.h"

namespace {

constexpr int kWidth = 780, kHeight = 1386;
constexpr float kDt = 1.0f / 60.0f;

struct Game {
    std::unique_ptr<engine::Engine> engine;
    engine::OffscreenRenderer renderer;
    engine::UIOverlay ui;
    engine::OverlayTimer timedUi{ui};
    std::unique_ptr<engine::Inspector> inspector;
    std::string error;

    // `scene` from content/, optionally with a game started, after a second of frames.
    bool Open(const char* scene, bool start) {
        if (!renderer.Open(kWidth, kHeight, &error)) return false;
        renderer.Renderer().AddOverlay(&timedUi);
        engine::RuntimeOptions options;
        options.screenSize = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
        engine = StartGameRuntime(options);
        inspector = std::make_unique<engine::Inspector>(*engine, *engine->GetSystem<engine::AssetStore>());
        renderer.Renderer().AddOverlay(inspector.get());
        if (!engine->GetSystem<engine::SceneManager>()->LoadScene(scene)) {
            error = std::string("cannot load ") + scene;
            return false;
        }
        for (int i = 0; i < 60; ++i) engine->Step(kDt);
        // Left Shift with S starts the game, as in the browser test.
        if (start) {
            auto* input = engine->GetSystem<engine::TouchInput>();
            for (const auto& [key, down] :
                 {std::pair{"LeftShift", true}, {"S", true}, {"S", false}, {"LeftShift", false}}) {
                input->InjectKey(key, down);
                engine->Step(kDt);
            }
        }
        for (int i = 0; i < 60; ++i) engine->Step(kDt);
        auto* game = kit::GameManager::Instance();
        if (start && (!game || !game->IsGameOn().Value())) {
            error = std::string("no game started in ") + scene;
            return false;
        }
        return true;
    }
    ~Game() {
        renderer.Renderer().RemoveOverlay(inspector.get());
        renderer.Renderer().RemoveOverlay(&timedUi);
    }
};

void Frames(benchmark::State& state, const char* scene, bool start) {
    Game g;
    if (!g.Open(scene, start)) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    uint8_t px[4];
    // The page times the step and the drawing calls, not the rasterising that follows them in the
    // browser's GPU process; step_draw_ms is that same part here.
    double stepSeconds = 0.0, stepDrawSeconds = 0.0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const Clock::time_point begin = Clock::now();
        float step = kDt;
        if (g.inspector->GameStep(kDt, step)) g.engine->Step(step);
        const Clock::time_point stepped = Clock::now();
        g.timedUi.SetTiming(g.inspector->IsOpen());
        g.renderer.Render(*g.engine);
        if (g.inspector->IsOpen()) g.inspector->RecordFrame(0.0, g.timedUi.LastMilliseconds(), 0.0, 0);
        stepSeconds += std::chrono::duration<double>(stepped - begin).count();
        stepDrawSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
        // Reading one pixel waits for the software renderer to finish the frame.
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    state.counters["step_ms"] = benchmark::Counter(stepSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["step_draw_ms"] =
        benchmark::Counter(stepDrawSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.SetLabel("step + draw + finish, 780 x 1386");
}

void BM_StartMenuFrame(benchmark::State& state) {
    Frames(state, "Game", false);
}
BENCHMARK(BM_StartMenuFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Level 1 from 1 s to 9 s of play, the stretch the browser test times.
void BM_GameInPlayFrame(benchmark::State& state) {
    Frames(state, "Game", true);
}
BENCHMARK(BM_GameInPlayFrame)->Unit(benchmark::kMillisecond)->Iterations(480);

void BM_SandboxInPlayFrame(benchmark::State& state) {
    Frames(state, "Sandbox", true);
}
BENCHMARK(BM_SandboxInPlayFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
