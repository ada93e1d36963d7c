#pragma once
// The content folder of a run and what is loaded from it: data assets (content/assets/<id>.json, one
// shared object per identifier, owned here for the engine's whole life) and prefabs
// (content/prefabs/<id>.json). An engine system: engine.GetSystem<AssetStore>() (code without an object
// at hand starts from Engine::Current()).
//
// A data-asset file names its type and sets fields by name: {"type": "Wallet", "walletID": "Money"}.
// The asset named "Settings" is the "Settings" file there: the build's resources are content/assets/.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/content/LayerTable.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class DataAsset;
class Engine;
class GameObject;
class Prefab;
class TypeRegistry;

/// Checks that a content file of one kind ("audio clip") can be used, beyond existing: false with the
/// reason in `error`. Modules above content install theirs (the WAV decoder checks sounds).
using FileCheck = std::function<bool(const std::string& fullPath, std::string& error)>;
using FileChecks = std::unordered_map<std::string, FileCheck>;

class AssetStore : public EngineSystem {
public:
    /// `contentDir` is the folder holding assets/, prefabs/, scenes/ and build.json.
    explicit AssetStore(std::string contentDir);
    AssetStore(std::string contentDir, const TypeRegistry& registry);
    ~AssetStore() override;

    /// The engine this store was added to (nullptr before AddSystem).
    Engine* engine() const { return _engine; }
    const std::string& ContentDir() const { return _dir; }
    const TypeRegistry& Registry() const { return *_registry; }

    /// The file system path of a content path ("scenes/Game.json").
    std::string FullPath(std::string_view contentPath) const;
    /// True when the content path names a regular file.
    bool Exists(std::string_view contentPath) const;
    /// Reads and parses a JSON content file; false with a problem in `errors` when missing or malformed.
    bool ReadJson(const std::string& contentPath, Json& out, std::vector<ContentError>& errors) const;

    /// The data asset with this identifier, loaded on first use; nullptr (logged once) when missing
    /// or unreadable.
    DataAsset* LoadAsset(const std::string& id);
    template <class T>
    T* Load(const std::string& id) {
        return dynamic_cast<T*>(LoadAsset(id));
    }
    /// The asset named `name` in the build's resources (the same place as LoadAsset).
    DataAsset* LoadResource(const std::string& name) { return LoadAsset(name); }
    /// The prefab with this identifier, read on first use; nullptr (logged once) when missing or malformed.
    Prefab* LoadPrefab(const std::string& id);

    /// The layer names of layers.json, read on first use (problems reported once); empty when the
    /// content has no such file.
    const LayerTable& Layers();
    /// Reads layers.json again; content read from now on uses the new names, objects built before
    /// keep their layer numbers. False, with the names unchanged, when the file has a fault.
    bool ReloadLayers(std::vector<ContentError>& problems);

    /// Reads an asset's file again into the asset already loaded, so everything holding it sees the new
    /// values at once; fields the file no longer sets go back to their defaults. The file is read into
    /// a scratch copy first: when it has a fault, `problems` gets the lines and the asset keeps every
    /// value. An asset not loaded yet (or that failed to) is simply read on its next use.
    bool ReloadAsset(const std::string& id, std::vector<ContentError>& problems);
    /// Reads a prefab's file again: copies made from now on follow it, copies made before stay as they
    /// are. False, with the prefab unchanged, when the file does not parse.
    bool ReloadPrefab(const std::string& id, std::vector<ContentError>& problems);

    /// Notes that `root` was built as a copy of `prefab`: `standalone` when it was made on its own
    /// (Prefab::Instantiate), false when an entry of another file made it (a "prefab" key).
    void NoteCopy(const GameObject& root, const Prefab& prefab, bool standalone);
    /// The prefab `root` is a live copy of, or nullptr; `standalone` tells how it was made.
    const Prefab* CopyOf(const GameObject& root, bool* standalone = nullptr) const;

    /// The checks run on content files by kind; fields naming a file of a checked kind report its faults.
    void SetFileChecks(FileChecks checks) { _fileChecks = std::move(checks); }
    /// Runs the check of `kind` on a content path, once per file; true when it passes or none is set.
    bool CheckFile(const std::string& kind, const std::string& contentPath, std::string& error);

    /// Logs problems and keeps them in Problems().
    void Report(std::vector<ContentError> errors);
    /// Every problem reported so far.
    const std::vector<ContentError>& Problems() const { return _problems; }

private:
    std::string _dir;
    const TypeRegistry* _registry;
    std::unordered_map<std::string, std::unique_ptr<DataAsset>> _assets;  // null: tried and failed
    std::unordered_map<std::string, std::unique_ptr<Prefab>> _prefabs;
    std::vector<ContentError> _problems;
    FileChecks _fileChecks;
    LayerTable _layers;
    bool _layersRead = false;
    std::unordered_map<std::string, std::string> _fileVerdicts;  // content path -> reason, "" when fine
    struct Copy {
        ObjectId root;
        const Prefab* prefab;
        bool standalone;
    };
    std::vector<Copy> _copies;  // entries of destroyed copies are dropped before the list grows
};

}  // namespace engine
