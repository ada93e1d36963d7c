#include "kit/modules/sceneloader/SceneLoaderAnimation.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace kit {

namespace {
engine::TweenEngine* Tweens(engine::Engine& e) {
    return e.GetSystem<engine::TweenEngine>();
}
}  // namespace

engine::Routine SceneLoaderAnimation::FadeIn() {
    engine::TweenEngine* tweens = Tweens(engine());
    if (!canvasGroup || !tweens) co_return;
    engine::Tween t = engine::Fade(*tweens, *canvasGroup, 1.0f, duration).SetUnscaledTime(true);
    co_await t.WaitForCompletion();
}

engine::Routine SceneLoaderAnimation::FadeOut() {
    engine::TweenEngine* tweens = Tweens(engine());
    if (!canvasGroup || !tweens) co_return;
    // The delay holds the cover a moment longer: with a duration of 0.5 the routine takes about
    // 0.6 seconds.
    engine::Tween t =
        engine::Fade(*tweens, *canvasGroup, 0.0f, duration).SetDelay(0.1f).SetUnscaledTime(true);
    co_await t.WaitForCompletion();
}

engine::Routine SceneLoaderAnimation2::FadeIn() {
    engine::TweenEngine* tweens = Tweens(engine());
    // Comes before the check below so that the overlay is shown even when there is no shape to
    // move.
    if (canvasGroup) canvasGroup->SetAlpha(1.0f);
    auto* rect = circle ? circle->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !tweens) co_return;
    engine::Tween t = engine::AnchorPos(*tweens, *rect, {0.0f, 0.0f}, duration)
                          .SetFrom(engine::Vector2(from.x, from.y))
                          .SetUnscaledTime(true);
    co_await t.WaitForCompletion();
}

engine::Routine SceneLoaderAnimation2::FadeOut() {
    engine::TweenEngine* tweens = Tweens(engine());
    auto* rect = circle ? circle->GetComponent<engine::RectTransform>() : nullptr;
    // No early return here, unlike FadeIn: the alpha must still drop to 0 at the end, or the
    // overlay would stay visible over the new scene.
    if (rect && tweens) {
        engine::Tween t = engine::AnchorPos(*tweens, *rect, {to.x, to.y}, duration)
                              .SetFrom(engine::Vector2(0.0f, 0.0f))
                              .SetDelay(0.1f)
                              .SetUnscaledTime(true);
        co_await t.WaitForCompletion();
    }
    if (canvasGroup) canvasGroup->SetAlpha(0.0f);
}

void SceneLoaderAnimation::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SceneLoaderAnimation>("SceneLoaderAnimation",
                                              "A transition that fades a covering overlay in and out.")
        .BS_FIELD(duration, "How long each fade lasts.", "s")
        .BS_FIELD(canvasGroup, "The group of the covering overlay.");
}

void SceneLoaderAnimation2::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SceneLoaderAnimation2, SceneLoaderAnimation>(
         "SceneLoaderAnimation2",
         "A transition that moves a shape across the screen to cover it and on out to uncover it.")
        .BS_FIELD(from, "Anchored position (x, y) the shape enters from and leaves to.", "canvas units")
        .BS_FIELD(to, "Anchored position (x, y) where the shape covers the screen.", "canvas units")
        .BS_FIELD(circle, "The shape on the overlay.");
}

}  // namespace kit
