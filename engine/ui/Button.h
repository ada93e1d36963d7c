#pragma once
// A push button: raises OnClick (then the authored onClick calls) when pressed and released over it while it
// is interactable. Other click handlers on the same object still receive the pointer click when it is not.
#include "engine/content/AuthoredEvent.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class TypeRegistry;

class Button final : public Selectable, public IPointerClickHandler {
public:
    /// Raised on every accepted click.
    Event<> OnClick;
    /// Calls wired in content, made after OnClick's handlers on every accepted click.
    AuthoredEvent onClick;

    /// Clicks the button from code: raises OnClick when it is active and interactable.
    void Click();

    void OnPointerClick(const PointerEventData& data) override;

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
