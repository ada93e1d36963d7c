/*
 * Drives a widget between shown and hidden, at once or through a routine that waits for the
 * widget's animation. SetActive chooses the path; IESetActive wraps AnimateIn or AnimateOut
 * between the transitional state and the final one. On both paths the final state is announced
 * first, then the object is switched, and the callback runs last.
 */
#include "kit/ui/Widget.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace kit {

void Widget::ClearAnimation(bool) {}

engine::Routine Widget::AnimateIn() {
    // The co_return is what makes this empty body a coroutine, giving the caller a routine it can
    // await.
    co_return;
}
engine::Routine Widget::AnimateOut() {
    co_return;
}

void Widget::SetCurrentWidgetState(WidgetState state) {
    _currentWidgetState = state;
    OnWidgetStateChanged.Invoke(state);
    // The authored event of the state held after the subscribers ran.
    switch (_currentWidgetState) {
        case WidgetState::AnimateIn:
            events.animateInEvent.Invoke();
            break;
        case WidgetState::Active:
            events.activeEvent.Invoke();
            break;
        case WidgetState::InActive:
            events.inactiveEvent.Invoke();
            break;
        case WidgetState::AnimateOut:
            events.animateOutEvent.Invoke();
            break;
    }
}

void Widget::SetIsActive(bool active) {
    // Stored before the object is switched, so code that reacts to the switch already reads the
    // new value.
    _isActive = active;
    gameObject().SetActive(active);
    OnIsActiveChanged.Invoke(_isActive);
}

void Widget::SetActive(bool value, bool withAnimation, std::function<void()> doneCallback) {
    ClearAnimation(value);
    if (withAnimation && HasCustomAnimation()) {
        // The object has to be active for the routine to run, so it is switched on even for a
        // hide. IsActive keeps its old value until the animation ends.
        if (!gameObject().ActiveSelf()) gameObject().SetActive(true);
        // A show interrupted by a hide, or the reverse, ends here, and the interrupted call's
        // callback is never run.
        if (SetActiveCoroutine.IsRunning()) StopRoutine(SetActiveCoroutine);
        SetActiveCoroutine = StartRoutine(IESetActive(value, std::move(doneCallback)));
        return;
    }
    SetCurrentWidgetState(value ? WidgetState::Active : WidgetState::InActive);
    SetIsActive(value);
    if (doneCallback) doneCallback();
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once the starting call has returned.
engine::Routine Widget::IESetActive(bool value, std::function<void()> doneCallback) {
    if (value) {
        SetCurrentWidgetState(WidgetState::AnimateIn);
        co_await AnimateIn();
        SetCurrentWidgetState(WidgetState::Active);
        SetIsActive(true);
    } else {
        SetCurrentWidgetState(WidgetState::AnimateOut);
        co_await AnimateOut();
        SetCurrentWidgetState(WidgetState::InActive);
        // Hiding the object stops this routine's future resumes; this step still runs to its end.
        SetIsActive(false);
    }
    if (doneCallback) doneCallback();
}

void WidgetEvents::Register(engine::TypeRegistry& r) {
    r.RegisterRecord<WidgetEvents>("WidgetEvents")
        .BS_FIELD(animateInEvent)
        .BS_FIELD(animateOutEvent)
        .BS_FIELD(activeEvent)
        .BS_FIELD(inactiveEvent);
}

void Widget::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Widget>("Widget").BS_FIELD(events).BS_METHOD(Open).BS_METHOD(Close);
}

}  // namespace kit
