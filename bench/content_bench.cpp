// Content and save costs: reading and building a 2 000-object scene, and one save commit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/AssetStore.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveStore.h"

namespace {

// A typical game component: a few numbers, a vector and a reference to another object.
class Spinner : public engine::Component {
public:
    float speed = 1.0f;
    int lane = 0;
    engine::Vector3 axis{0, 0, 1};
    engine::GameObject* partner = nullptr;
};

std::filesystem::path BenchDir(const char* name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("bs-bench-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir / "scenes");
    return dir;
}

// 200 roots with 9 children each: 2 000 objects, each with a Spinner pointing at its root.
void WriteScene(const std::filesystem::path& dir) {
    engine::Json objects = engine::Json::array();
    for (int r = 0; r < 200; ++r) {
        std::string root = "Root" + std::to_string(r);
        engine::Json children = engine::Json::array();
        for (int c = 0; c < 9; ++c)
            children.push_back(
                {{"name", "Child" + std::to_string(c)},
                 {"transform", {{"localPosition", {c, 0.5, 0}}, {"localRotation", {0, 0, c * 10}}}},
                 {"components",
                  {{{"type", "Spinner"}, {"speed", c * 0.5}, {"lane", c}, {"partner", root}}}}});
        objects.push_back({{"name", root},
                           {"transform", {{"localPosition", {r, 0, 0}}}},
                           {"components", {{{"type", "Spinner"}, {"axis", {0, 1, 0}}}}},
                           {"children", children}});
    }
    std::ofstream(dir / "scenes" / "Big.json") << engine::Json{{"name", "Big"}, {"objects", objects}}.dump();
}

void BM_LoadAndBuild2000ObjectScene(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterEngineTypes();
    engine::TypeRegistry::Shared()
        .RegisterComponent<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("lane", &Spinner::lane)
        .Field("axis", &Spinner::axis)
        .Field("partner", &Spinner::partner);
    auto dir = BenchDir("scene");
    WriteScene(dir);
    engine::Engine engine;
    auto& assets = engine.AddSystem<engine::AssetStore>(dir.string());
    auto& scenes = engine.AddSystem<engine::SceneManager>(assets);
    for (auto _ : state) {
        // Each load reads and parses the file, replaces the previous copy and builds all objects.
        engine::Scene* s = scenes.LoadScene("Big");
        benchmark::DoNotOptimize(s);
    }
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadAndBuild2000ObjectScene)->Unit(benchmark::kMillisecond);

void BM_SaveCommit(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    auto dir = BenchDir("save");
    engine::Engine engine;
    engine.AddSystem<engine::SaveFile>(engine, (dir / "save.db").string());
    int i = 0;
    for (auto _ : state) {
        // What the kit writes when it saves: a handful of changed values, then one commit.
        for (int k = 0; k < state.range(0); ++k)
            engine::SaveStore::SaveFloat("CurrentWalletValue" + std::to_string(k), float(++i));
        benchmark::DoNotOptimize(engine::SaveStore::Commit());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveCommit)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
