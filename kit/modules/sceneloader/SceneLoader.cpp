#include "kit/modules/sceneloader/SceneLoader.h"

#include "engine/content/SceneLoadOperation.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "kit/modules/sceneloader/SceneLoaderAnimation.h"

namespace kit {

void SceneLoader::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    s_instance = this;
    if (canvasGroup) {
        canvasGroup->SetAlpha(0.0f);
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
}

void SceneLoader::OnDestroy() {
    // Another loader may have published itself since, and its pointer must stay.
    if (s_instance == this) s_instance = nullptr;
}

void SceneLoader::SetBlocking(bool block) {
    if (canvasGroup) canvasGroup->blocksRaycasts = block;
}

bool SceneLoader::LoadScene(const std::string& sceneName, std::function<void()> onComplete) {
    // LoadRoutine goes by the index when the name is empty, so the name given here must not be
    // empty; -1 is a filler.
    return Begin(sceneName, -1, std::move(onComplete));
}

bool SceneLoader::LoadScene(int sceneIndex, std::function<void()> onComplete) {
    return Begin({}, sceneIndex, std::move(onComplete));
}

bool SceneLoader::ReloadCurrentScene(std::function<void()> onComplete) {
    return LoadScene(engine().ActiveScene().BuildIndex(), std::move(onComplete));
}

bool SceneLoader::Begin(std::string name, int index, std::function<void()> onComplete) {
    // Refused before _onLoadComplete is touched, so the running load keeps its own callback.
    if (_isLoading) return false;
    if (_loadSceneCoroutine.IsRunning()) StopRoutine(_loadSceneCoroutine);
    _onLoadComplete = std::move(onComplete);
    // The routine sets _isLoading at once, so a second request in the same frame is refused.
    _loadSceneCoroutine = StartRoutine(LoadRoutine(std::move(name), index));
    return _loadSceneCoroutine.Valid();
}

engine::Routine SceneLoader::LoadRoutine(std::string name, int index) {
    _isLoading = true;
    SetBlocking(true);
    if (sceneLoaderAnimation) co_await sceneLoaderAnimation->FadeIn();

    auto* scenes = engine().GetSystem<engine::SceneManager>();
    if (scenes) {
        auto op = name.empty() ? scenes->LoadSceneAsync(index) : scenes->LoadSceneAsync(name);
        while (!op->IsDone()) co_await engine::NextFrame();
        // A failed load is logged and the routine goes on, so the callback still runs and the
        // screen is uncovered again.
        if (op->Failed())
            engine::Log::Error("SceneLoader: the scene \"" + op->SceneName() + "\" could not be loaded");
    } else {
        engine::Log::Error("SceneLoader: the engine has no scene manager");
    }

    if (_onLoadComplete) {
        // _isLoading is still set during the callback, so a LoadScene made from inside it returns
        // false.
        auto done = std::move(_onLoadComplete);
        _onLoadComplete = nullptr;
        done();
    }
    if (sceneLoaderAnimation) co_await sceneLoaderAnimation->FadeOut();
    SetBlocking(false);
    _isLoading = false;
}

void SceneLoader::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SceneLoader>("SceneLoader",
                                     "Replaces the running scene behind a full-screen transition and blocks "
                                     "input while it loads; a request during a load is refused.")
        .BS_FIELD(sceneLoaderAnimation, "The transition that covers and uncovers the screen.")
        .BS_FIELD(canvasGroup, "The overlay's group, blocking input while a load runs.");
}

}  // namespace kit
