#pragma once
// How the question pop-up comes and goes, on real time: its canvas group fades while its rectangle
// slides between the hidden position `from` and the shown position `to` (x and y used), OutBack on the
// way in and InBack on the way out.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace kit {

class AskPopupAnimation : public engine::Component {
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

    /// Runs FadeIn / FadeOut as a routine on this component.
    void AnimateIn(std::function<void()> action);
    void AnimateOut(std::function<void()> action);
    /// Fades in from alpha 0 at `from`; calls `onComplete` (may be empty) at the end.
    virtual engine::Routine FadeIn(std::function<void()> onComplete);
    /// Fades out from the fully shown look at `to`; calls `onComplete` at the end.
    virtual engine::Routine FadeOut(std::function<void()> onComplete);

    /// Registers the authored fields with the content registry.
    static void Register(engine::TypeRegistry& registry);

private:
    engine::Routine Play(bool in, std::function<void()> onComplete);
};

}  // namespace kit
