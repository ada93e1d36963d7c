#pragma once
// One asynchronous scene load, advanced by the SceneManager once per engine frame (so it progresses
// at time scale 0 too). Progress climbs to 0.9 while the file is read and the load waits there while
// activation is held; activation builds the scene, and the load is done with progress 1.
#include <memory>
#include <string>

#include "engine/content/Json.h"

#include "engine/core/Event.h"

namespace engine {

class Scene;

class SceneLoadOperation {
public:
    /// 0..1: 0.9 once the scene is read and waits for activation, 1 when done.
    float Progress() const { return _progress; }
    /// True once the scene is in place, or the load failed.
    bool IsDone() const { return _done; }
    /// True when the scene could not be read (missing or malformed file); done at once then.
    bool Failed() const { return _failed; }
    /// While false the read scene waits at progress 0.9 instead of replacing the loaded ones.
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    /// The new scene once done, else nullptr.
    Scene* LoadedScene() const { return _scene; }
    const std::string& SceneName() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    /// Raised once when the load is done (after the scene-loaded notification).
    Event<> Completed;

private:
    friend class SceneManager;
    std::string _name;
    int _buildIndex = -1;
    float _progress = 0.0f;
    bool _done = false;
    bool _failed = false;
    bool _allowActivation = true;
    bool _read = false;
    Scene* _scene = nullptr;
    std::shared_ptr<Json> _document;  // the parsed file while the load waits for activation
};

}  // namespace engine
