#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/AssetStore.h"
#include "engine/content/Prefab.h"
#include "engine/content/ReadContext.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// Identifiers of the JSON files under `dir/sub`, sorted: the path below `sub` without ".json".
std::vector<std::string> Identifiers(const std::filesystem::path& dir, const char* sub) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    fs::path root = dir / sub;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::vector<ContentError> ContentCheck::Run(const std::string& contentDir, const TypeRegistry& registry,
                                            FileChecks fileChecks) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec))
        return {{contentDir, "/", "content folder not found"}};

    // The scratch engine's build stays open: objects are read and checked, no hook ever runs, and the
    // engine's end takes them away.
    Engine engine;
    auto& assets = engine.AddSystem<AssetStore>(contentDir, registry);
    assets.SetFileChecks(std::move(fileChecks));
    auto& scenes = engine.AddSystem<SceneManager>(assets);
    engine.BeginBuild();

    if (assets.Exists("build.json"))
        scenes.LoadBuildList();
    else
        assets.Report(
            {{"build.json", "/", "missing: the build list {\"scenes\": [...]} gives scenes their indexes"}});

    // Read first, so its own faults are listed even when no file uses a layer name.
    assets.Layers();
    for (const std::string& id : Identifiers(contentDir, "assets")) assets.LoadAsset(id);
    for (const std::string& id : Identifiers(contentDir, "prefabs")) {
        if (Prefab* p = assets.LoadPrefab(id)) {
            ReadContext ctx(p->File(), registry, &assets);
            p->BuildInto(nullptr, ctx);
            assets.Report(ctx.TakeErrors());
        }
    }
    for (const std::string& name : Identifiers(contentDir, "scenes")) {
        std::string file = "scenes/" + name + ".json";
        std::vector<ContentError> errors;
        Json doc;
        if (!assets.ReadJson(file, doc, errors)) {
            assets.Report(std::move(errors));
            continue;
        }
        ReadContext ctx(file, registry, &assets);
        if (!doc.is_object())
            ctx.Error("expected a scene {\"name\": ..., \"objects\": [...]}");
        else
            SceneManager::ReadSceneObjects(engine, name, doc, ctx);
        assets.Report(ctx.TakeErrors());
    }

    // A prefab used by several files reports its own faults each time: keep the first of each line.
    std::vector<ContentError> out;
    std::set<std::string> seen;
    for (const ContentError& e : assets.Problems())
        if (seen.insert(e.ToString()).second) out.push_back(e);
    return out;
}

}  // namespace engine
