// 2 000 balls with trails streaming down a course of pegs, 540 x 960, as in play: balls that leave at
// the bottom come back at the top (trail cleared). Simulation (physics, trails, engine frame) and
// drawing (GL; Mesa's software renderer under SDL_VIDEODRIVER=offscreen) are measured apart.
//
//   SDL_VIDEODRIVER=offscreen build/bench/render_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <memory>

#include "engine/backends/OffscreenRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/geometry/ProceduralMeshes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DynamicVertex.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Ribbon.h"
#include "engine/render/TrailRenderer.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Sends a ball that fell out of the course back to the top, as a pool would respawn it.
class Recycle final : public Component {
public:
    float bottom = -1.0f, top = 13.0f;
    void OnUpdate() override {
        Vector3 p = transform().Position();
        if (p.y > bottom) return;
        transform().SetPosition({p.x * 0.9f, top, 0.0f});
        GetComponent<Rigidbody>()->SetVelocity({0.0f, -2.0f, 0.0f});
        GetComponent<TrailRenderer>()->Clear();
    }
};

constexpr int kBalls = 2000;
constexpr float kRadius = 0.15f;
constexpr float kDt = 1.0f / 60.0f;

struct Scene {
    Engine engine;
    OffscreenRenderer renderer;
    bool ok = false;

    Scene() {
        engine.AddSystem<PhysicsWorld>();
        auto& world = engine.AddSystem<RenderWorld>();
        (void)world;
        GameObject* cam = engine.CreateObject("Camera");
        cam->transform().SetPosition({0, 6.0f, -14.5f});
        cam->AddComponent<Camera>()->backgroundColor = Color(0.12f, 0.14f, 0.2f);

        auto wall = std::make_shared<Material>(Shader::Lit, "Wall");
        wall->SetColor("_BaseColor", Color(0.5f, 0.55f, 0.65f));
        auto ballMat = std::make_shared<Material>(Shader::Lit, "Ball");
        ballMat->SetColor("_BaseColor", Color(1.0f, 0.45f, 0.2f));
        auto trailMat = std::make_shared<Material>(Shader::Unlit, "Trail");
        trailMat->blend = BlendMode::Alpha;
        auto box = [&](Vector3 pos, Vector3 size, float angle = 0.0f) {
            GameObject* g = engine.CreateObject("Wall");
            g->transform().SetPosition(pos);
            g->transform().SetEulerAngles({0, 0, angle});
            g->AddComponent<BoxCollider>()->size = size;
            g->GetComponent<BoxCollider>()->material.bounciness = 0.9f;
            auto* mr = g->AddComponent<MeshRenderer>();
            mr->mesh = MakeBox(size);
            mr->SetSharedMaterial(wall);
        };
        // Built like a scene: fields are set before the colliders join the world.
        engine.BeginBuild();
        // A course 9 wide: two side walls and rows of slanted pegs; balls are held on z = 0 by their
        // constraints and fall out at the bottom.
        box({-4.75f, 6.0f, 0}, {0.5f, 16.0f, 1.0f});
        box({4.75f, 6.0f, 0}, {0.5f, 16.0f, 1.0f});
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 3; ++k)
                box({-3.0f + 3.0f * k + (row % 2) * 1.5f - 0.75f, 1.5f + 2.8f * row, 0}, {1.4f, 0.2f, 1.0f},
                    (k + row) % 2 ? 25.0f : -25.0f);

        for (int i = 0; i < kBalls; ++i) {
            GameObject* b = engine.CreateObject("Ball");
            // 25 columns, spread over the height of the course and above it.
            b->transform().SetPosition(
                {-4.2f + 0.35f * (i % 25), 0.5f + 0.2f * static_cast<float>(i / 25), 0.0f});
            auto* rb = b->AddComponent<Rigidbody>();
            rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                              RigidbodyConstraints::FreezeRotationY;
            auto* col = b->AddComponent<SphereCollider>();
            col->radius = kRadius;
            col->material.bounciness = 0.9f;
            col->material.friction = 0.0f;
            // Authored as the game's balls are: a generated sphere, which the renderer may draw with
            // fewer triangles when it is small on screen.
            auto* mr = b->AddComponent<MeshRenderer>();
            mr->primitive = PrimitiveKind::Sphere;
            mr->primitiveSize = Vector3(2.0f * kRadius);
            mr->primitiveSegments = 16;
            mr->SetSharedMaterial(ballMat);
            auto* trail = b->AddComponent<TrailRenderer>();
            trail->time = 0.25f;
            trail->startWidth = kRadius * 1.6f;
            trail->startColor = Color(1.0f, 0.8f, 0.3f, 0.8f);
            trail->endColor = Color(1.0f, 0.3f, 0.1f, 0.0f);
            trail->SetSharedMaterial(trailMat);
            b->AddComponent<Recycle>();
        }
        engine.EndBuild();
        std::string error;
        ok = renderer.Open(540, 960, &error);
        if (!ok) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        // Let the rain start so trails have length.
        for (int i = 0; i < 60; ++i) engine.Step(kDt);
    }
};

Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_Simulate2000BallsWithTrails(benchmark::State& state) {
    Scene& s = Shared();
    long before = AllocationCount(), frames = 0;
    for (auto _ : state) {
        s.engine.Step(kDt);
        ++frames;
    }
    state.counters["allocsPerFrame"] =
        frames ? static_cast<double>(AllocationCount() - before) / frames : 0.0;
    state.SetLabel("physics + trails + frame, one 1/60 s frame");
}
BENCHMARK(BM_Simulate2000BallsWithTrails)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_Draw2000BallsWithTrails540x960(benchmark::State& state) {
    Scene& s = Shared();
    if (!s.ok) {
        state.SkipWithError("no GL");
        return;
    }
    uint8_t px[4];
    long drawAllocations = 0, frames = 0;
    for (auto _ : state) {
        long before = AllocationCount();
        s.renderer.Render(s.engine);
        // Reading one pixel waits for the GPU (llvmpipe) to finish the frame.
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        drawAllocations += AllocationCount() - before;
        ++frames;
        state.PauseTiming();
        s.engine.Step(kDt);  // keep the balls moving between frames, outside the timing
        state.ResumeTiming();
    }
    // Our own code's allocations (the GL driver's count too: Mesa allocates little per frame).
    state.counters["allocsPerFrame"] = frames ? static_cast<double>(drawAllocations) / frames : 0.0;
    const RenderStats& st = s.renderer.Renderer().Stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["reducedDetail"] = st.reducedDetail;
    state.counters["trailVertices"] = st.dynamicVertices;
}
BENCHMARK(BM_Draw2000BallsWithTrails540x960)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The CPU half of drawing the trails: rebuilding every strip to face the camera (no GL).
void BM_TrailGeometry2000(benchmark::State& state) {
    Scene& s = Shared();
    std::vector<RibbonPoint> scratch;
    std::vector<DynamicVertex> vertices;
    std::vector<uint32_t> indices;
    const Vector3 eye(0, 6.0f, -14.5f);
    for (auto _ : state) {
        vertices.clear();
        indices.clear();
        for (Renderer* r : s.engine.GetOrAddSystem<RenderWorld>().Renderers(RendererKind::Trail))
            static_cast<TrailRenderer*>(r)->AppendGeometry(eye, scratch, vertices, indices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_TrailGeometry2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_Screenshot540x960(benchmark::State& state) {
    Scene& s = Shared();
    if (!s.ok) {
        state.SkipWithError("no GL");
        return;
    }
    std::string path = "/tmp/render_bench.png";
    for (auto _ : state) s.renderer.SaveScreenshot(s.engine, path);
}
BENCHMARK(BM_Screenshot540x960)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
