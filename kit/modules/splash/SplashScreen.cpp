/*
 * Loads the first playable scene in the background behind an overlay with a progress slider, then
 * activates it and fades the overlay out. OnCreate makes the object outlive scene changes and
 * starts the load routine, which holds activation back until the load is nearly complete. The
 * object destroys itself once the overlay has faded; after a failed load it stays up.
 */
#include "kit/modules/splash/SplashScreen.h"

#include "engine/content/SceneLoadOperation.h"
#include "engine/content/SceneManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UITweens.h"

namespace kit {

void SplashScreen::ShowSlider() {
    if (slider) slider->gameObject().SetActive(useSlider);
}

void SplashScreen::OnCreate() {
    ShowSlider();
    // Has to happen before the new scene is activated: the overlay must still be there to fade
    // once the splash scene is gone.
    engine().DontDestroyOnLoad(&gameObject());
    StartRoutine(LoadRoutine(sceneToOpen));
}

engine::Routine SplashScreen::LoadRoutine(std::string scene) {
    ShowSlider();
    if (sliderCanvasGroup) sliderCanvasGroup->SetAlpha(1.0f);
    auto* scenes = engine().GetSystem<engine::SceneManager>();
    if (!scenes) {
        engine::Log::Error("SplashScreen: the engine has no scene manager");
        co_return;
    }
    auto op = scenes->LoadSceneAsync(scene);
    op->SetAllowSceneActivation(false);
    // IsDone also ends the wait, so an operation that finishes below 0.9 cannot keep the loop
    // running. Progress is rescaled so that 0.9 fills the bar: 0.45 shows as 0.5.
    while (op->Progress() < 0.9f && !op->IsDone()) {
        float v = op->Progress() / 0.9f;
        if (slider) slider->SetValue(v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v));
        co_await engine::NextFrame();
    }
    if (op->Failed()) {
        engine::Log::Error("SplashScreen: the scene \"" + scene + "\" could not be loaded");
        co_return;
    }
    op->SetAllowSceneActivation(true);
    if (slider) slider->SetValue(1.0f);
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (tweens && sliderCanvasGroup) engine::Fade(*tweens, *sliderCanvasGroup, 0.0f, 0.25f);
    if (tweens && canvasGroup) {
        engine::Ref<engine::GameObject> self(&gameObject());
        // The reference is checked before anything is reached through this, because the object may
        // have been destroyed during the half-second fade.
        engine::Fade(*tweens, *canvasGroup, 0.0f, 0.5f).SetFrom(1.0f).OnComplete([self, this] {
            if (engine::GameObject* g = self.Get()) engine().Destroy(g);
        });
    } else {
        engine().Destroy(&gameObject());
    }
}

void SplashScreen::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SplashScreen>("SplashScreen",
                                      "The start-up scene: loads the first playable scene behind a progress "
                                      "slider and fades away once it is in place.")
        .BS_FIELD(sceneToOpen, "The scene loaded after the splash.")
        .SceneName()
        .BS_FIELD(useSlider, "Show the loading progress on the slider.")
        .BS_FIELD(slider, "The progress display, 0..1.")
        .BS_FIELD(sliderCanvasGroup, "The slider's group, faded out when the load is done.")
        .BS_FIELD(canvasGroup, "The splash overlay's group, faded out over the new scene.");
}

}  // namespace kit
