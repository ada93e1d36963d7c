// Per-frame cost of the UI: building the draw list, hit-testing a point, and a whole frame with a
// finger dragging across buttons. Counts heap allocations per iteration to keep steady state free of
// them.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// `panels` panels of a 4 x 4 grid of buttons, each button an image with a caption: 1 + panels * 33
// graphics, every panel under its own canvas group.
struct Hud {
    Engine engine;
    TouchInput& input = engine.GetOrAddSystem<TouchInput>();
    UISystem& ui = engine.GetOrAddSystem<UISystem>(&input);

    explicit Hud(int panels) {
        input.SetScreenSize({540, 960});
        GameObject* root = engine.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        for (int p = 0; p < panels; ++p) {
            GameObject* panel = Make("Panel", root, {0, 0}, {1000, 1000});
            panel->AddComponent<Image>()->color = Color(0, 0, 0, 0.3f);
            panel->AddComponent<CanvasGroup>();
            for (int i = 0; i < 16; ++i) {
                GameObject* b = Make("Button", panel,
                                     {-375.0f + 250.0f * (i % 4), -375.0f + 250.0f * (i / 4)}, {200, 200});
                b->AddComponent<Image>()->cornerRadius = 20;
                b->AddComponent<Button>();
                Make("Label", b, {0, 0}, {200, 60})->AddComponent<Text>()->text = "Buy";
            }
        }
        engine.Step(1.0f / 60.0f);
    }
    GameObject* Make(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* g = engine.CreateObject(name, &parent->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return g;
    }
};

void Report(benchmark::State& state, long allocations, int graphics) {
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["ns_per_graphic"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * graphics,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BuildDrawList(benchmark::State& state) {
    const int panels = static_cast<int>(state.range(0));
    Hud hud(panels);
    UIDrawList list;
    hud.ui.BuildDrawList(list);  // grows the list once
    const long before = AllocationCount();
    for (auto _ : state) {
        hud.ui.BuildDrawList(list);
        benchmark::DoNotOptimize(list.items.data());
    }
    Report(state, AllocationCount() - before, 1 + panels * 33);
}
BENCHMARK(BuildDrawList)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

void Raycast(benchmark::State& state) {
    const int panels = static_cast<int>(state.range(0));
    Hud hud(panels);
    const long before = AllocationCount();
    float x = 0;
    for (auto _ : state) {
        x = x > 540 ? 0 : x + 7;
        benchmark::DoNotOptimize(hud.ui.Raycast({x, 480}));
    }
    Report(state, AllocationCount() - before, 1 + panels * 33);
}
BENCHMARK(Raycast)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// A full engine frame while one finger drags across the buttons (hover changes, drag routing,
// tint updates) and the draw list is rebuilt, as a windowed frame would.
void DraggingFrame(benchmark::State& state) {
    const int panels = static_cast<int>(state.range(0));
    Hud hud(panels);
    UIDrawList list;
    hud.input.InjectFingerDown(1, {10, 480});
    hud.engine.Step(1.0f / 60.0f);
    hud.ui.BuildDrawList(list);
    for (int i = 0; i < 120; ++i) {  // warm up: every pointer and scratch list reaches its size
        hud.input.InjectFingerMove(1, {static_cast<float>(i * 4 % 540), 480});
        hud.engine.Step(1.0f / 60.0f);
    }
    const long before = AllocationCount();
    int i = 0;
    for (auto _ : state) {
        hud.input.InjectFingerMove(1, {static_cast<float>(i++ * 4 % 540), 480});
        hud.engine.Step(1.0f / 60.0f);
        hud.ui.BuildDrawList(list);
    }
    Report(state, AllocationCount() - before, 1 + panels * 33);
}
BENCHMARK(DraggingFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
