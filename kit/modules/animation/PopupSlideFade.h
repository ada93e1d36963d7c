#pragma once
// What the pop-up animations share: on real time, the pop-up's canvas group fades while its rectangle
// slides between the hidden position `from` and the shown position `to` (x and y used), OutBack on the
// way in and InBack on the way out. Each routine lasts the longer of the two durations. Each pop-up
// kind registers its own content type on it.
#include <functional>

#include "engine/content/FieldMacros.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace kit {

class PopupSlideFade : public engine::Component {
public:
    /// Seconds of the alpha fade.
    float duration = 0.5f;
    /// Seconds of the slide.
    float moveDuration = 0.5f;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    /// Anchored position while hidden.
    engine::Vector3 from{1.0f, 1.0f, 1.0f};
    /// Anchored position while shown.
    engine::Vector3 to{1.0f, 1.0f, 1.0f};

    /// Fades in from alpha 0 at `from`; calls `onComplete` (may be empty) at the end.
    virtual engine::Routine FadeIn(std::function<void()> onComplete);
    /// Fades out from the fully shown look at `to`; calls `onComplete` at the end.
    virtual engine::Routine FadeOut(std::function<void()> onComplete);

protected:
    /// Registers the fields above on the builder of a pop-up animation type T, in content's order.
    template <class T, template <class> class Builder>
    static Builder<T>& RegisterSlideFade(Builder<T>& builder);

    engine::Routine Play(bool in, std::function<void()> onComplete);
};

template <class T, template <class> class Builder>
Builder<T>& PopupSlideFade::RegisterSlideFade(Builder<T>& b) {
    return b.BS_FIELD(duration, "How long the pop-up's fade lasts.", "s")
        .BS_FIELD(moveDuration, "How long its slide lasts.", "s")
        .BS_FIELD(canvasGroup, "The pop-up's group that fades.")
        .BS_FIELD(rectTransform, "The pop-up's rectangle that slides.")
        .BS_FIELD(from, "Anchored position (x, y) while hidden, where it slides in from.", "canvas units")
        .BS_FIELD(to, "Anchored position (x, y) while shown.", "canvas units");
}

}  // namespace kit
