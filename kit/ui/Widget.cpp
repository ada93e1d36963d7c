/*
 * Moves a widget between shown and hidden and reports each step. SetActive either applies the
 * final state at once or starts IESetActive, which passes through AnimateIn or AnimateOut, awaits
 * the matching virtual routine and then settles. On both paths the state is reported first, the
 * scene object is switched next, and doneCallback runs last.
 */
#include "kit/ui/Widget.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace kit {

// SetActive calls this first on both paths with the value about to be applied, so an override can
// prepare for that direction.
void Widget::ClearAnimation(bool) {}

engine::Routine Widget::AnimateIn() {
    co_return;
}
engine::Routine Widget::AnimateOut() {
    co_return;
}

void Widget::SetCurrentWidgetState(WidgetState state) {
    // Stored before the event, so subscribers that read CurrentWidgetState() see the new state.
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
    // Code that runs while the object is being switched already reads the new flag; subscribers
    // hear of it after the switch.
    _isActive = active;
    gameObject().SetActive(active);
    OnIsActiveChanged.Invoke(_isActive);
}

void Widget::SetActive(bool value, bool withAnimation, std::function<void()> doneCallback) {
    ClearAnimation(value);
    // A widget without its own animation takes the immediate path even when one is requested, as
    // Open and Close do.
    if (withAnimation && HasCustomAnimation()) {
        // The routine needs an active object to run on. IsActive() does not change here; it
        // follows when the routine settles.
        if (!gameObject().ActiveSelf()) gameObject().SetActive(true);
        // Only one routine may drive the state; a show left running could finish after a newer
        // hide and undo it. The stopped routine does not reach its doneCallback.
        if (SetActiveCoroutine.IsRunning()) StopRoutine(SetActiveCoroutine);
        SetActiveCoroutine = StartRoutine(IESetActive(value, std::move(doneCallback)));
        return;
    }
    SetCurrentWidgetState(value ? WidgetState::Active : WidgetState::InActive);
    SetIsActive(value);
    if (doneCallback) doneCallback();
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference could
// dangle once SetActive has returned.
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
    r.RegisterRecord<WidgetEvents>("WidgetEvents", "Methods a widget calls as it changes state.")
        .BS_FIELD(animateInEvent, "Called when it starts to show.")
        .BS_FIELD(animateOutEvent, "Called when it starts to hide.")
        .BS_FIELD(activeEvent, "Called once it is shown.")
        .BS_FIELD(inactiveEvent, "Called once it is hidden.");
}

void Widget::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Widget>("Widget",
                                "An element of the kit's UI that shows and hides, at once or animated, and "
                                "tells listeners of its state.")
        .BS_FIELD(events, "Methods called as it changes state.")
        .BS_METHOD(Open)
        .BS_METHOD(Close);
}

}  // namespace kit
