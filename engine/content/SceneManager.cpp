/*
 * Loads scenes by name or build index and puts each in place of those loaded before. LoadScene
 * does all the work in the call, while LoadSceneAsync queues an operation that OnFrameBegin
 * advances, one at a time from the front. Either way the file is read and parsed before a loaded
 * scene is touched, so a failed read leaves the current scenes standing. Problems inside a
 * readable scene are reported, but the scene is still built and announced.
 */
#include "engine/content/SceneManager.h"

#include <nlohmann/json.hpp>

#include "engine/content/AssetStore.h"
#include "engine/content/ReadContext.h"
#include "engine/content/SceneLoadOperation.h"
#include "engine/content/internal/ObjectReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
constexpr const char* kBuildFile = "build.json";
std::string SceneFile(const std::string& name) {
    return "scenes/" + name + ".json";
}
}  // namespace

// What a build spread over frames keeps between calls: the context with its errors and parked
// references, and the entries still to read. A non-null _stepBuild means that such a build is
// under way.
struct SceneManager::StepBuild {
    Scene* scene = nullptr;
    std::unique_ptr<ReadContext> ctx;
    ObjectReader::Pending pending;
    bool resolved = false;
};

SceneManager::SceneManager(AssetStore& assets) : _assets(&assets) {}

// Defaulted here because destroying the unique_ptr to StepBuild needs the complete type, which
// only this file has.
SceneManager::~SceneManager() = default;

// An entry's position is its build index, so a bad entry holds its place with an empty name. The
// list is cleared first; if the file cannot be read or has the wrong shape it stays empty.
bool SceneManager::LoadBuildList() {
    _build.clear();
    std::vector<ContentError> errors;
    Json doc;
    if (!_assets->ReadJson(kBuildFile, doc, errors)) {
        _assets->Report(std::move(errors));
        return false;
    }
    // find is asked only of an object; other kinds give end(), and the next test looks at the kind
    // again before scenes is dereferenced.
    auto scenes = doc.is_object() ? doc.find("scenes") : doc.end();
    if (!doc.is_object() || scenes == doc.end() || !scenes->is_array()) {
        _assets->Report(
            {{kBuildFile, doc.is_object() ? "/scenes" : "/", "expected {\"scenes\": [\"Name\", ...]}"}});
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < scenes->size(); ++i) {
        const Json& s = (*scenes)[i];
        std::string where = "/scenes/" + std::to_string(i);
        if (!s.is_string()) {
            errors.push_back({kBuildFile, where, "expected a scene name (string)"});
            ok = false;
            _build.emplace_back();  // keeps the later indexes where the file puts them
            continue;
        }
        if (!IsSceneName(s.get<std::string>())) {
            errors.push_back(
                {kBuildFile, where,
                 "\"" + s.get<std::string>() +
                     "\" is a path: expected a scene name, not a path (the file is scenes/NAME.json)"});
            ok = false;
            _build.emplace_back();
            continue;
        }
        // A missing file is reported and makes the result false, but the name is still listed
        // below.
        if (!_assets->Exists(SceneFile(s.get<std::string>()))) {
            errors.push_back({kBuildFile, where, "no scene file " + SceneFile(s.get<std::string>())});
            ok = false;
        }
        _build.push_back(s.get<std::string>());
    }
    // Unknown keys are reported without changing the result.
    for (auto& k : doc.items())
        if (k.key() != "scenes")
            errors.push_back({kBuildFile, "/" + k.key(), "unknown field \"" + k.key() + "\""});
    _assets->Report(std::move(errors));
    return ok;
}

// Empty both for an index out of range and for a bad entry's placeholder, so callers handle the
// two alike.
std::string SceneManager::SceneNameAt(int buildIndex) const {
    return buildIndex >= 0 && buildIndex < SceneCountInBuild() ? _build[static_cast<size_t>(buildIndex)]
                                                               : std::string();
}

// The first match wins when a name is listed twice. An empty name would match a placeholder, so
// callers must rule it out first, as Resolve and CheckSceneName do.
int SceneManager::BuildIndexOf(const std::string& name) const {
    for (size_t i = 0; i < _build.size(); ++i)
        if (_build[i] == name) return static_cast<int>(i);
    return -1;
}

Scene& SceneManager::ActiveScene() const {
    return _engine->ActiveScene();
}

// An empty name means "use the index"; otherwise the name decides and buildIndex is ignored. A
// name outside the build list is still accepted, with index -1.
bool SceneManager::Resolve(const std::string& name, int buildIndex, std::string& outName, int& outIndex) {
    if (name.empty()) {
        outName = SceneNameAt(buildIndex);
        outIndex = buildIndex;
        if (outName.empty()) {
            _assets->Report({{kBuildFile, "/scenes",
                              "no scene with build index " + std::to_string(buildIndex) +
                                  " (the build list has " + std::to_string(SceneCountInBuild()) + ")"}});
            return false;
        }
        return true;
    }
    if (!IsSceneName(name)) {
        _assets->Report(
            {{SceneFile(name), "/", "cannot load scene \"" + name + "\": a scene name, not a path"}});
        return false;
    }
    outName = name;
    outIndex = BuildIndexOf(name);
    return true;
}

// Without separators and dot names, the file is always one directly inside scenes/.
bool SceneManager::IsSceneName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool SceneManager::ReadScene(const std::string& name, Json& doc) {
    std::string file = SceneFile(name);
    std::vector<ContentError> errors;
    if (!_assets->ReadJson(file, doc, errors)) {
        // Only a missing file gets the scene's name put in front; for a file that exists the
        // reader's own reason stands.
        if (!_assets->Exists(file))
            errors.back().reason = "cannot load scene \"" + name + "\": " + errors.back().reason;
        _assets->Report(std::move(errors));
        return false;
    }
    if (!doc.is_object()) {
        _assets->Report({{file, "/", "expected a scene {\"name\": ..., \"objects\": [...]}"}});
        return false;
    }
    return true;
}

namespace {
// Only reports. The name may be left out, but when present it must equal the file's name.
void CheckSceneFields(const std::string& name, const Json& doc, ReadContext& ctx) {
    for (auto& item : doc.items()) {
        ReadContext::Scope scope(ctx, item.key());
        if (item.key() == "name") {
            if (!item.value().is_string() || item.value() != name)
                ctx.Error("expected the scene's name \"" + name + "\" (its file name)");
        } else if (item.key() != "objects") {
            ctx.Error("unknown field \"" + item.key() + "\" of a scene");
        }
    }
}
}  // namespace

void SceneManager::ReadSceneObjects(Engine& engine, const std::string& name, const Json& doc,
                                    ReadContext& ctx) {
    CheckSceneFields(name, doc, ctx);
    if (auto objects = doc.find("objects"); objects != doc.end()) {
        ReadContext::Scope scope(ctx, "objects");
        ObjectReader::ReadObjects(engine, *objects, nullptr, "", ctx);
    }
    // Comes after all objects are read, because a reference may name an object further down the
    // file.
    ctx.ResolveReferences();
}

// The new scene is created before the others are unloaded, so the engine is not left without one
// in between.
Scene& SceneManager::ReplaceScenes(const std::string& name, int buildIndex) {
    Engine& e = *_engine;
    Scene& scene = e.CreateScene(name, buildIndex);
    for (Scene* old : e.Scenes())
        if (old != &scene) e.UnloadScene(*old);
    e.SetActiveScene(scene);
    return scene;
}

void SceneManager::Finish(Scene& scene, ReadContext& ctx) {
    _assets->Report(ctx.TakeErrors());
    SceneLoaded.Invoke(scene);
}

// The scenes are replaced first because the object reader is handed only the engine, not the scene
// to fill. The whole read, references included, sits between BeginBuild and EndBuild.
Scene* SceneManager::Activate(const std::string& name, int buildIndex, const Json& doc) {
    Engine& e = *_engine;
    Scene& scene = ReplaceScenes(name, buildIndex);
    ReadContext ctx(SceneFile(name), _assets->Registry(), _assets);
    e.BeginBuild();
    ReadSceneObjects(e, name, doc, ctx);
    e.EndBuild();
    Finish(scene, ctx);
    return &scene;
}

// Called once per frame until it returns true. A false result means time ran out or objects are
// still to be created, and the next call picks up from _stepBuild.
bool SceneManager::ActivateInSteps(SceneLoadOperation& op) {
    Engine& e = *_engine;
    const Json& doc = *op._document;
    if (!_stepBuild) {
        // The same steps as ReadSceneObjects, with the objects read one entry at a time.
        _stepBuild = std::make_unique<StepBuild>();
        StepBuild& b = *_stepBuild;
        b.scene = &ReplaceScenes(op._name, op._buildIndex);
        b.ctx = std::make_unique<ReadContext>(SceneFile(op._name), _assets->Registry(), _assets);
        ReadContext& ctx = *b.ctx;
        CheckSceneFields(op._name, doc, ctx);
        e.BeginBuild();
        if (auto objects = doc.find("objects"); objects != doc.end()) {
            ReadContext::Scope scope(ctx, "objects");
            ObjectReader::AddPending(*objects, nullptr, "", ctx, b.pending);
        }
        if (e.FrameTimeUp()) return false;
    }
    StepBuild& b = *_stepBuild;
    // An entry is read before the clock is looked at, so each call makes progress however small
    // the budget.
    while (ObjectReader::ReadNext(e, b.pending, *b.ctx))
        if (e.FrameTimeUp()) return false;
    // Later calls may come back only to wait for CreateBuilt; the flag keeps them from resolving
    // and ending the build again.
    if (!b.resolved) {
        b.resolved = true;
        b.ctx->ResolveReferences();
        e.EndBuildInSteps();
        if (e.FrameTimeUp()) return false;
    }
    if (!e.CreateBuilt()) return false;
    // Taken out of the member before Finish, so listeners of SceneLoaded find no build under way,
    // while the local keeps the context alive until the end.
    std::unique_ptr<StepBuild> done = std::move(_stepBuild);
    op._scene = done->scene;
    Finish(*done->scene, *done->ctx);
    return true;
}

Scene* SceneManager::LoadScene(const std::string& name) {
    std::string resolved;
    int index = -1;
    Json doc;
    if (!Resolve(name, -1, resolved, index) || !ReadScene(resolved, doc)) return nullptr;
    return Activate(resolved, index, doc);
}

Scene* SceneManager::LoadScene(int buildIndex) {
    std::string resolved;
    int index = -1;
    Json doc;
    if (!Resolve("", buildIndex, resolved, index) || !ReadScene(resolved, doc)) return nullptr;
    return Activate(resolved, index, doc);
}

// Nothing is looked up yet: a wrong name or index shows up as a failed operation when its turn
// comes. The caller thus has time to subscribe to Completed or hold activation.
std::shared_ptr<SceneLoadOperation> SceneManager::Enqueue(const std::string& name, int buildIndex) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->_name = name;
    op->_buildIndex = buildIndex;
    _queue.push_back(op);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return Enqueue(name, -1);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Enqueue("", buildIndex);
}

void SceneManager::OnFrameBegin() {
    if (_queue.empty()) return;
    // A copy of the pointer, so the operation outlives pop_front even when the caller has dropped
    // it.
    std::shared_ptr<SceneLoadOperation> op = _queue.front();
    if (!op->_read) {
        // First frame: find and read the file. Activation waits for a later frame at the earliest.
        std::string name;
        int index = -1;
        auto doc = std::make_shared<Json>();
        if (!Resolve(op->_name, op->_buildIndex, name, index) || !ReadScene(name, *doc)) {
            // Removed and marked before Completed is raised, so a listener sees the final state
            // and the queue is ready for the next load.
            _queue.pop_front();
            op->_failed = true;
            op->_done = true;
            op->_progress = 1.0f;
            op->Completed.Invoke();
            return;
        }
        op->_name = name;
        op->_buildIndex = index;
        op->_document = std::move(doc);
        op->_read = true;
        op->_progress = 0.9f;
        return;
    }
    // Holding works only until the build starts. After that the old scenes are already gone, so
    // the build runs to its end.
    if (!op->_allowActivation && !_stepBuild) return;
    // With a frame budget the build is spread out and the operation stays at the front of the
    // queue until done; without one it is built in a single call.
    if (_engine->FrameBudget() > 0.0) {
        if (!ActivateInSteps(*op)) {
            _engine->SuspendFrame();
            return;
        }
        _queue.pop_front();
        // Freed only now, because ActivateInSteps reads the document on each call.
        op->_document.reset();
    } else {
        _queue.pop_front();
        // The operation gives up the document, and this local keeps it alive while Activate reads
        // it.
        std::shared_ptr<Json> doc = std::move(op->_document);
        op->_scene = Activate(op->_name, op->_buildIndex, *doc);
    }
    // SceneLoaded has already been raised at this point, so its listeners still saw IsDone false;
    // those of Completed see true.
    op->_progress = 1.0f;
    op->_done = true;
    op->Completed.Invoke();
}

}  // namespace engine
