#pragma once
// Every element of the kit's UI: a component that is shown and hidden at once or through an animation
// of its own, always knows which of four states it is in, tells subscribers and authored listeners when
// the state changes, and hides or shows its scene object when it becomes inactive or active.
#include <cstdint>
#include <functional>

#include "engine/content/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

enum class WidgetState : int32_t { AnimateIn = 0, Active = 1, InActive = 2, AnimateOut = 3 };

/// Listeners wired in content, invoked when the state becomes the one each is named after.
struct WidgetEvents {
    engine::AuthoredEvent animateInEvent;
    engine::AuthoredEvent animateOutEvent;
    engine::AuthoredEvent activeEvent;
    engine::AuthoredEvent inactiveEvent;

    const engine::AuthoredEvent& AnimateInEvent() const { return animateInEvent; }
    const engine::AuthoredEvent& AnimateOutEvent() const { return animateOutEvent; }
    const engine::AuthoredEvent& ActiveEvent() const { return activeEvent; }
    const engine::AuthoredEvent& InactiveEvent() const { return inactiveEvent; }

    static void Register(engine::TypeRegistry& registry);
};

class Widget : public engine::Component {
public:
    /// Raised on every store of the state.
    engine::Event<WidgetState> OnWidgetStateChanged;
    /// Raised on every store of IsActive.
    engine::Event<bool> OnIsActiveChanged;

    WidgetState CurrentWidgetState() const { return _currentWidgetState; }
    bool IsActive() const { return _isActive; }

    /// True makes SetActive take the animated path.
    virtual bool HasCustomAnimation() const { return false; }
    /// Shows or hides the widget; `doneCallback` (may be empty) runs once it is Active or InActive.
    virtual void SetActive(bool value, bool withAnimation, std::function<void()> doneCallback);
    /// Stops a running show or hide animation and restores the resting look.
    virtual void ClearAnimation(bool fadeIn);
    /// The show animation; the widget's own finishes at once.
    virtual engine::Routine AnimateIn();
    /// The hide animation; the widget's own finishes at once.
    virtual engine::Routine AnimateOut();

    /// SetActive(true, true, none).
    void Open() { SetActive(true, true, {}); }
    /// SetActive(false, true, none).
    void Close() { SetActive(false, true, {}); }

    WidgetEvents events;

    static void Register(engine::TypeRegistry& registry);

protected:
    void SetCurrentWidgetState(WidgetState state);
    void SetIsActive(bool active);
    engine::Routine IESetActive(bool value, std::function<void()> doneCallback);

    /// The activation routine last started by SetActive (not cleared when it ends).
    engine::RoutineHandle SetActiveCoroutine;

private:
    WidgetState _currentWidgetState = WidgetState::Active;
    bool _isActive = true;
};

}  // namespace kit
