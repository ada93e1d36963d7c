/*
 * Starts the inherited FadeIn and FadeOut as routines on this component and hands the caller's
 * action on to them. Neither method stops a routine already running, so AskPopup::Ask calls
 * StopAllRoutines before AnimateIn.
 */
#include "kit/modules/ask/AskPopupAnimation.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"  // the field types, complete for registration
#include "engine/ui/RectTransform.h"

namespace kit {

void AskPopupAnimation::AnimateIn(std::function<void()> action) {
    StartRoutine(FadeIn(std::move(action)));
}

void AskPopupAnimation::AnimateOut(std::function<void()> action) {
    StartRoutine(FadeOut(std::move(action)));
}

void AskPopupAnimation::Register(engine::TypeRegistry& r) {
    auto builder = r.RegisterComponent<AskPopupAnimation>(
        "AskPopupAnimation", "How the question pop-up slides and fades in and out, on real time.");
    RegisterSlideFade(builder);
}

}  // namespace kit
