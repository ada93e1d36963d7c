/*
 * Runs a pop-up's entrance and exit through one coroutine, Play, which differs only in which end
 * of each value it starts from. The fade and the slide are joined in one sequence, awaited, and
 * then the callback is called.
 */
#include "kit/modules/animation/PopupSlideFade.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace kit {

engine::Routine PopupSlideFade::FadeIn(std::function<void()> onComplete) {
    return Play(true, std::move(onComplete));
}

engine::Routine PopupSlideFade::FadeOut(std::function<void()> onComplete) {
    return Play(false, std::move(onComplete));
}

// The callback is taken by value so that it lives in the coroutine's frame across the wait.
// Without a tween engine there is no wait and it is called straight away.
engine::Routine PopupSlideFade::Play(bool in, std::function<void()> onComplete) {
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>()) {
        const engine::Vector2 hidden{from.x, from.y}, shown{to.x, to.y};
        engine::Sequence seq = tweens->NewSequence();
        // Either target may be null; its tween is then left out and the other still plays.
        if (canvasGroup)
            seq.Join(
                engine::Fade(*tweens, *canvasGroup, in ? 1.0f : 0.0f, duration).SetFrom(in ? 0.0f : 1.0f));
        if (rectTransform)
            seq.Join(engine::AnchorPos(*tweens, *rectTransform, in ? shown : hidden, moveDuration)
                         .SetFrom(in ? hidden : shown)
                         .SetEase(in ? engine::Ease::OutBack : engine::Ease::InBack));
        // Unscaled time keeps the pop-up moving while the game's time scale is 0.
        seq.SetUnscaledTime();
        co_await seq.WaitForCompletion();
    }
    if (onComplete) onComplete();
}

}  // namespace kit
