#pragma once
// Replaces the running scene by another behind a full-screen transition: covers the screen, loads the
// new scene asynchronously, calls the caller back once it is in place, uncovers and lets input through.
// A request made while a load runs is refused, not queued.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "kit/core/ISetup.h"

namespace engine {
class CanvasGroup;
}

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class SceneLoaderAnimation;

class SceneLoader : public engine::Component, public ISetup {
public:
    static SceneLoader* Instance() { return s_instance; }

    SceneLoaderAnimation* sceneLoaderAnimation = nullptr;
    /// The loader's overlay group: blocks input while a load runs.
    engine::CanvasGroup* canvasGroup = nullptr;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    /// Publishes the loader and hides its overlay.
    void Setup(TarvelManager* manager) override;
    void OnDestroy() override;

    /// Starts loading the named scene; false (nothing else done) while a load is under way.
    bool LoadScene(const std::string& sceneName, std::function<void()> onComplete);
    /// The same by build index.
    bool LoadScene(int sceneIndex, std::function<void()> onComplete);
    /// LoadScene with the active scene's build index.
    bool ReloadCurrentScene(std::function<void()> onComplete);
    bool IsLoading() const { return _isLoading; }

    static void Register(engine::TypeRegistry& registry);

private:
    bool Begin(std::string name, int index, std::function<void()> onComplete);
    engine::Routine LoadRoutine(std::string name, int index);
    void SetBlocking(bool block);

    static inline SceneLoader* s_instance = nullptr;
    TarvelManager* _tarvelManager = nullptr;
    bool _isLoading = false;
    engine::RoutineHandle _loadSceneCoroutine;
    std::function<void()> _onLoadComplete;
};

}  // namespace kit
