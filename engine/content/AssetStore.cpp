/*
 * Reads JSON files below a content folder into data assets and prefabs and caches them by
 * identifier. A first load puts an entry in the cache, and later loads return that entry, even the
 * null one a failed load leaves behind. Reloading drops such a null entry, or refreshes the
 * existing object in place so that pointers already handed out stay valid. Loads log and collect
 * their problems through Report, while reloads hand the problems with the reloaded file to their
 * caller. The store also remembers which objects were made from which prefab, and the verdicts of
 * file checks.
 */
#include "engine/content/AssetStore.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"
#include "engine/content/JsonReader.h"
#include "engine/content/Prefab.h"
#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/content/WriteContext.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {
// In large blocks: streaming the file buffer into a string stream goes a character at a time, which
// through the browser's file system made reading a large scene cost more than parsing it.
void ReadAll(std::ifstream& in, std::string& text) {
    // The string grows by one block before each read and is cut to the bytes received at the end.
    // A file of 70000 bytes takes two reads, 65536 and 4464 bytes, and the string then shrinks
    // from 131072 to 70000.
    constexpr size_t kBlock = 64 * 1024;
    size_t used = 0;
    for (;;) {
        text.resize(used + kBlock);
        in.read(text.data() + used, static_cast<std::streamsize>(kBlock));
        // Counted before the stream is tested, because the short last read sets the fail bit and
        // still delivers data.
        used += static_cast<size_t>(in.gcount());
        if (!in) break;
    }
    text.resize(used);
}
}  // namespace

AssetStore::AssetStore(std::string contentDir) : AssetStore(std::move(contentDir), TypeRegistry::Shared()) {}

// Only the registry's address is kept, so the registry must outlive the store.
AssetStore::AssetStore(std::string contentDir, const TypeRegistry& registry)
    : _dir(std::move(contentDir)), _registry(&registry) {}

AssetStore::~AssetStore() = default;

// Joining with an absolute path would discard the content folder, which is why Exists and ReadJson
// test ContentPathEscape before they come here.
std::string AssetStore::FullPath(std::string_view contentPath) const {
    return (std::filesystem::path(_dir) / std::filesystem::path(contentPath)).string();
}

bool AssetStore::Exists(std::string_view contentPath) const {
    // With an error code the file test answers false on a file system error instead of throwing.
    std::error_code ec;
    return !contentPath.empty() && ContentPathEscape(contentPath).empty() &&
           std::filesystem::is_regular_file(FullPath(contentPath), ec);
}

// Each false return adds exactly one error to the list, so callers need not add their own.
bool AssetStore::ReadJson(const std::string& contentPath, Json& out,
                          std::vector<ContentError>& errors) const {
    // Identifiers of assets and prefabs and the build list's scene names become paths here.
    if (std::string escape = ContentPathEscape(contentPath); !escape.empty()) {
        errors.push_back({contentPath, "/", "refused: " + escape + " (" + _dir + ")"});
        return false;
    }
    std::ifstream in(FullPath(contentPath), std::ios::binary);
    if (!in) {
        errors.push_back({contentPath, "/", "file not found under the content folder " + _dir});
        return false;
    }
    std::string text;
    ReadAll(in, text);
    std::string error;
    if (!JsonReader::Parse(text, out, error)) {
        errors.push_back({contentPath, "/", error});
        return false;
    }
    return true;
}

const LayerTable& AssetStore::Layers() {
    if (_layersRead) return _layers;
    // Set before reading, so a missing or broken file is tried once and not on every call. Without
    // a file the table keeps its defaults, and that is no error.
    _layersRead = true;
    if (!Exists(LayerTable::kFile)) return _layers;
    std::vector<ContentError> errors;
    Json doc;
    if (ReadJson(LayerTable::kFile, doc, errors)) _layers = LayerTable::Read(doc, LayerTable::kFile, errors);
    Report(std::move(errors));
    return _layers;
}

bool AssetStore::ReloadLayers(std::vector<ContentError>& problems) {
    // The list may arrive with problems from other files, so only growth beyond this size counts
    // as a failure here.
    const size_t before = problems.size();
    LayerTable table;
    Json doc;
    if (Exists(LayerTable::kFile) && ReadJson(LayerTable::kFile, doc, problems))
        table = LayerTable::Read(doc, LayerTable::kFile, problems);
    if (problems.size() != before) return false;
    // Replaced only after a read without problems; until then the old table stays in use. A layer
    // file that no longer exists gives a default table.
    _layers = std::move(table);
    _layersRead = true;
    return true;
}

DataAsset* AssetStore::LoadAsset(const std::string& id) {
    // A null entry is returned as well: a failed asset is reported once and not read again until
    // ReloadAsset drops its entry.
    if (auto it = _assets.find(id); it != _assets.end()) return it->second.get();
    std::string file = "assets/" + id + ".json";
    std::vector<ContentError> errors;
    Json doc;
    // Placeholder first: an asset that refers back to itself (or a cycle) finds this entry and stops.
    _assets[id] = nullptr;
    if (!ReadJson(file, doc, errors)) {
        Report(std::move(errors));
        return nullptr;
    }
    if (!doc.is_object()) {
        Report({{file, "/", "expected an asset object {\"type\": \"Name\", ...}"}});
        return nullptr;
    }
    auto typeIt = doc.find("type");
    const TypeInfo* info = nullptr;
    if (typeIt != doc.end() && typeIt->is_string()) info = _registry->Find(typeIt->get<std::string>());
    if (!info || info->Kind() != TypeKind::DataAsset) {
        Report({{file, "/type",
                 typeIt == doc.end() || !typeIt->is_string()
                     ? "an asset needs \"type\": the name of a registered data-asset type"
                     : "unknown data-asset type \"" + typeIt->get<std::string>() + "\""}});
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = info->CreateAsset();
    if (!asset) {
        Report(
            {{file, "/type", "data-asset type \"" + info->Name() + "\" is abstract and cannot be created"}});
        return nullptr;
    }
    asset->_assetId = id;
    DataAsset* raw = asset.get();
    // Stored before the fields are read, so an asset that refers back to this one during the read
    // gets the real object, though its fields may not be filled yet.
    _assets[id] = std::move(asset);
    ReadContext ctx(file, *_registry, this);
    ctx.ReadFields(info->Type(), info->FromAsset(raw), doc, {"type"});
    ctx.ResolveReferences();
    Report(ctx.TakeErrors());
    // Runs even when some fields had errors: those are reported, and the asset is kept and
    // returned.
    raw->OnLoaded();
    return raw;
}

Prefab* AssetStore::LoadPrefab(const std::string& id) {
    if (auto it = _prefabs.find(id); it != _prefabs.end()) return it->second.get();
    std::string file = "prefabs/" + id + ".json";
    std::vector<ContentError> errors;
    auto doc = std::make_unique<Json>();
    // As with assets, the null entry stays after a failure, so the same broken file is not read
    // and reported on each request.
    _prefabs[id] = nullptr;
    if (!ReadJson(file, *doc, errors)) {
        Report(std::move(errors));
        return nullptr;
    }
    if (!doc->is_object()) {
        Report({{file, "/", "expected a prefab: one object entry {\"name\": ..., ...}"}});
        return nullptr;
    }
    auto prefab = std::make_unique<Prefab>(id, std::move(doc), *this);
    Prefab* raw = prefab.get();
    _prefabs[id] = std::move(prefab);
    return raw;
}

bool AssetStore::ReloadAsset(const std::string& id, std::vector<ContentError>& problems) {
    auto it = _assets.find(id);
    // An asset that was never loaded has nothing to refresh; its first load will read the new file
    // anyway.
    if (it == _assets.end()) return true;
    if (!it->second) {
        // The earlier load failed. With the entry gone, the next LoadAsset reads the file again.
        _assets.erase(it);
        return true;
    }
    DataAsset* live = it->second.get();
    const TypeInfo* info = _registry->TypeOf(*live);
    std::string file = "assets/" + id + ".json";
    Json doc;
    if (!ReadJson(file, doc, problems)) return false;
    auto typeIt = doc.is_object() ? doc.find("type") : doc.end();
    if (!info || typeIt == doc.end() || *typeIt != info->Name()) {
        problems.push_back({file, "/type",
                            "the asset's type changed from \"" + (info ? info->Name() : std::string("?")) +
                                "\": the running game keeps the old one until it restarts"});
        return false;
    }
    // A trial run on a throwaway object: if the file has errors, the reload stops here and the
    // live asset keeps its old values.
    std::unique_ptr<DataAsset> scratch = info->CreateAsset();
    if (!scratch) return false;
    scratch->_assetId = id;
    {
        ReadContext ctx(file, *_registry, this);
        ctx.ReadFields(info->Type(), info->FromAsset(scratch.get()), doc, {"type"});
        ctx.ResolveReferences();
        if (!ctx.Errors().empty()) {
            problems = ctx.TakeErrors();
            return false;
        }
    }
    // The defaults under the file's values, so a field taken out of the file reads as a fresh asset's.
    Json values = Json::object();
    if (std::shared_ptr<void> defaults = info->MakeDefault()) {
        WriteContext w(*_registry);
        w.WriteFields(info->Type(), defaults.get(), values);
    }
    // The file's values overwrite the defaults key by key. If a field defaults to 5 and its line
    // with 8 was deleted from the file, 5 remains here and replaces the live 8.
    for (auto f = doc.begin(); f != doc.end(); ++f)
        if (f.key() != "type") values[f.key()] = f.value();
    ReadContext ctx(file, *_registry, this);
    // The live object is filled again rather than swapped for the scratch one, because others may
    // hold its address.
    ctx.ReadFields(info->Type(), info->FromAsset(live), values);
    ctx.ResolveReferences();
    problems = ctx.TakeErrors();
    live->OnLoaded();
    return problems.empty();
}

bool AssetStore::ReloadPrefab(const std::string& id, std::vector<ContentError>& problems) {
    auto it = _prefabs.find(id);
    if (it == _prefabs.end()) return true;
    if (!it->second) {
        _prefabs.erase(it);
        return true;
    }
    auto doc = std::make_unique<Json>();
    if (!ReadJson(it->second->File(), *doc, problems)) return false;
    if (!doc->is_object()) {
        problems.push_back(
            {it->second->File(), "/", "expected a prefab: one object entry {\"name\": ..., ...}"});
        return false;
    }
    // The Prefab object stays and only its document changes, so the pointers kept in the list of
    // copies remain good.
    it->second->SetDocument(std::move(doc));
    return true;
}

void AssetStore::NoteCopy(const GameObject& root, const Prefab& prefab, bool standalone) {
    // Dead roots are swept out only when the list is full and would have to grow, which spares
    // most calls the scan. With 8 of 8 places used and 3 roots dead, 5 entries remain and the new
    // one fits without a reallocation.
    if (_copies.size() == _copies.capacity())
        std::erase_if(_copies, [](const Copy& c) { return !Object::IsAlive(c.root); });
    // The root is kept by its id, not its address, so the sweep can ask whether it still lives.
    _copies.push_back({root.Id(), &prefab, standalone});
}

const Prefab* AssetStore::CopyOf(const GameObject& root, bool* standalone) const {
    for (const Copy& c : _copies)
        if (c.root == root.Id()) {
            // Written only when a copy is found; for an unknown root the caller's value is left as
            // it was.
            if (standalone) *standalone = c.standalone;
            return c.prefab;
        }
    return nullptr;
}

bool AssetStore::CheckFile(const std::string& kind, const std::string& contentPath, std::string& error) {
    auto check = _fileChecks.find(kind);
    // A kind without a check accepts every file.
    if (check == _fileChecks.end() || !check->second) return true;
    auto known = _fileVerdicts.find(contentPath);
    if (known == _fileVerdicts.end()) {
        std::string reason;
        if (!check->second(FullPath(contentPath), reason) && reason.empty()) reason = "unusable";
        known = _fileVerdicts.emplace(contentPath, std::move(reason)).first;
    }
    error = known->second;
    return error.empty();
}

void AssetStore::Report(std::vector<ContentError> errors) {
    // Logged first, since the loop below moves the errors out of the list.
    LogContentErrors(errors);
    for (auto& e : errors) _problems.push_back(std::move(e));
}

}  // namespace engine
