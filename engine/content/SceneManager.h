#pragma once
// Scenes by name and build index. Scene files are content/scenes/<name>.json:
//   {"name": "Game", "objects": [ object entries, see ObjectReader ]}
// and the build list, content/build.json, gives each scene its build index: {"scenes": ["Splash", "Game"]}.
//
// Loading is single mode: the new scene replaces every loaded scene; objects marked to survive
// (Engine::DontDestroyOnLoad) stay. The old scenes are destroyed first, then the new scene's objects
// are built inside one engine build with their references resolved, so creation hooks run in priority
// order on a complete tree: a second copy of a surviving manager can destroy itself with its children
// before any of them is set up. Then the scene becomes active and SceneLoaded is raised.
//
// Asynchronous loads are advanced in OnFrameBegin, one frame to read the file and at least one more to
// activate, whatever the time scale. With an engine frame budget (Engine::SetFrameBudget) the
// activation is built in steps: the objects an entry at a time, then the creation hooks a few at a
// time, the engine's frame suspended in between (Engine.h); the hooks run in the same order and the
// scene-loaded notification comes at the same point of the same frame as when built at once.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Json.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace engine {

class AssetStore;
class ReadContext;
class Engine;
class Scene;
class SceneLoadOperation;

class SceneManager : public EngineSystem {
public:
    explicit SceneManager(AssetStore& assets);
    ~SceneManager() override;

    /// Reads content/build.json; false (problems reported) when it is missing or malformed.
    bool LoadBuildList();
    /// Number of scenes in the build list.
    int SceneCountInBuild() const { return static_cast<int>(_build.size()); }
    /// The scene name at a build index, or "" when out of range.
    std::string SceneNameAt(int buildIndex) const;
    /// The build index of a scene name, or -1 when it is not in the build list.
    int BuildIndexOf(const std::string& name) const;
    /// True for a scene's name ("Game"); false for paths ("scenes/Game", "..") and the empty name.
    static bool IsSceneName(const std::string& name);

    /// Loads a scene now (single mode). nullptr, with the problem logged, when it cannot be read.
    Scene* LoadScene(const std::string& name);
    Scene* LoadScene(int buildIndex);
    /// Starts an asynchronous load (single mode); never null. Loads run one after another.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

    /// The scene new objects go to.
    Scene& ActiveScene() const;
    /// Raised after each scene load, with the new scene.
    Event<Scene&> SceneLoaded;

    void OnFrameBegin() override;

    /// Reads a scene document's objects into the active scene, inside a build the caller opened;
    /// problems go to `ctx` (content checks build scenes this way without running any hook).
    static void ReadSceneObjects(Engine& engine, const std::string& name, const Json& doc, ReadContext& ctx);

private:
    // Resolves a request to a scene name and build index; false (reported) when it names no scene.
    bool Resolve(const std::string& name, int buildIndex, std::string& outName, int& outIndex);
    bool ReadScene(const std::string& name, Json& doc);
    Scene* Activate(const std::string& name, int buildIndex, const Json& doc);
    std::shared_ptr<SceneLoadOperation> Enqueue(const std::string& name, int buildIndex);
    // The first queued load's activation in steps; true once its scene is in place.
    bool ActivateInSteps(SceneLoadOperation& op);
    // Replaces the loaded scenes by a new empty one, made active, for `name`.
    Scene& ReplaceScenes(const std::string& name, int buildIndex);
    void Finish(Scene& scene, ReadContext& ctx);

    struct StepBuild;  // an activation being built in steps

    AssetStore* _assets;
    std::vector<std::string> _build;
    std::deque<std::shared_ptr<SceneLoadOperation>> _queue;
    std::unique_ptr<StepBuild> _stepBuild;
};

}  // namespace engine
