/*
 * Validates a content folder, or one file of it, by really loading it into a throwaway engine and
 * collecting what the loaders complain about. Both entry points build a Scratch, read the build
 * list, then send assets, prefabs and scenes through the same AssetStore. Problems gather in that
 * store: some are reported by its own loaders, others are taken from a ReadContext after a prefab
 * or scene was read. At the end the store's list is returned with repeated lines removed. The
 * build list comes first because the later reads depend on it.
 */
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
    // A missing folder gives an empty list, so content without prefabs, for instance, is no
    // problem here. An error while walking ends the loop and the identifiers found so far are
    // still returned.
    std::vector<std::string> out;
    std::error_code ec;
    fs::path root = dir / sub;
    if (!fs::is_directory(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // The path is taken relative to `root` and loses its extension, so "levels/Level1.json"
        // becomes "levels/Level1"; the generic form has forward slashes on every platform.
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory iteration has no defined order; sorting keeps the order of the reported problems
    // the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

namespace {

// A scratch engine whose build stays open: objects are read and checked, no hook ever runs, and the
// engine's end takes them away.
struct Scratch {
    Engine engine;
    AssetStore* assets;
    SceneManager* scenes;
    Scratch(const std::string& contentDir, const TypeRegistry& registry, FileChecks fileChecks) {
        // The store is added first because the scene manager is constructed from it, and the file
        // checks are set before any content is read so that no field escapes them.
        assets = &engine.AddSystem<AssetStore>(contentDir, registry);
        assets->SetFileChecks(std::move(fileChecks));
        scenes = &engine.AddSystem<SceneManager>(*assets);
        engine.BeginBuild();
    }
};

// Loading alone only covers the prefab's file; building it reads the objects through the registry,
// which is where faults in fields show up. When LoadPrefab gives nullptr there is nothing to
// build, and the store has logged the reason.
void CheckPrefab(Scratch& s, const std::string& id) {
    if (Prefab* p = s.assets->LoadPrefab(id)) {
        ReadContext ctx(p->File(), s.assets->Registry(), s.assets);
        p->BuildInto(nullptr, ctx);
        s.assets->Report(ctx.TakeErrors());
    }
}

// An unreadable file ends the check with the problems ReadJson gave. A file that parses but is not
// a JSON object gets one error through the context, so both outcomes end in the store's list.
void CheckScene(Scratch& s, const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    std::vector<ContentError> errors;
    Json doc;
    if (!s.assets->ReadJson(file, doc, errors)) {
        s.assets->Report(std::move(errors));
        return;
    }
    ReadContext ctx(file, s.assets->Registry(), s.assets);
    if (!doc.is_object())
        ctx.Error("expected a scene {\"name\": ..., \"objects\": [...]}");
    else
        SceneManager::ReadSceneObjects(s.engine, name, doc, ctx);
    s.assets->Report(ctx.TakeErrors());
}

// A missing build list is reported as a problem of its own, and the check goes on with the other
// files.
void CheckBuildList(Scratch& s) {
    if (s.assets->Exists("build.json"))
        s.scenes->LoadBuildList();
    else
        s.assets->Report(
            {{"build.json", "/", "missing: the build list {\"scenes\": [...]} gives scenes their indexes"}});
}

// A prefab used by several files reports its own faults each time: keep the first of each line.
std::vector<ContentError> Distinct(const std::vector<ContentError>& problems) {
    std::vector<ContentError> out;
    std::set<std::string> seen;
    for (const ContentError& e : problems)
        if (seen.insert(e.ToString()).second) out.push_back(e);
    return out;
}

}  // namespace

// Leaves `id` untouched when it returns false. The size test demands at least one character
// between folder and extension: "assets/.json" has 12 characters, and 6 + 1 + 5 = 12 is refused.
bool ContentCheck::IdentifierIn(const std::string& contentPath, const std::string& folder, std::string& id) {
    const std::string ext = ".json";
    if (contentPath.rfind(folder + "/", 0) != 0 || contentPath.size() <= folder.size() + 1 + ext.size() ||
        contentPath.compare(contentPath.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    // For "assets/Settings.json" in "assets" this takes 20 - 6 - 1 - 5 = 8 characters from
    // position 7, giving "Settings".
    id = contentPath.substr(folder.size() + 1, contentPath.size() - folder.size() - 1 - ext.size());
    return true;
}

std::vector<ContentError> ContentCheck::Run(const std::string& contentDir, const TypeRegistry& registry,
                                            FileChecks fileChecks) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec))
        return {{contentDir, "/", "content folder not found"}};
    Scratch s(contentDir, registry, std::move(fileChecks));
    CheckBuildList(s);
    // Read first, so its own faults are listed even when no file uses a layer name.
    s.assets->Layers();
    // The files go through one store, which keeps what it loaded, so an asset that several files
    // use is read once.
    for (const std::string& id : Identifiers(contentDir, "assets")) s.assets->LoadAsset(id);
    for (const std::string& id : Identifiers(contentDir, "prefabs")) CheckPrefab(s, id);
    for (const std::string& name : Identifiers(contentDir, "scenes")) CheckScene(s, name);
    return Distinct(s.assets->Problems());
}

// The result also holds the build list's problems, whichever file was asked for; "build.json"
// itself therefore needs no branch below. A path that matches none of the branches yields only
// those problems.
std::vector<ContentError> ContentCheck::RunFile(const std::string& contentDir, const TypeRegistry& registry,
                                                FileChecks fileChecks, const std::string& contentPath) {
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec))
        return {{contentDir, "/", "content folder not found"}};
    Scratch s(contentDir, registry, std::move(fileChecks));
    // Scene names are checked against the build list, so it is read for every file.
    CheckBuildList(s);
    std::string id;
    if (ContentCheck::IdentifierIn(contentPath, "assets", id))
        s.assets->LoadAsset(id);
    else if (ContentCheck::IdentifierIn(contentPath, "prefabs", id))
        CheckPrefab(s, id);
    else if (ContentCheck::IdentifierIn(contentPath, "scenes", id))
        CheckScene(s, id);
    else if (contentPath == LayerTable::kFile)
        s.assets->Layers();
    return Distinct(s.assets->Problems());
}

}  // namespace engine
