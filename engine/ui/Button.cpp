/*
 * Pointer clicks and calls from code pass through the same check, so a click on an inactive,
 * disabled or locked button ends silently before either set of handlers is called.
 */
#include "engine/ui/Button.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::Register(TypeRegistry& r) {
    r.RegisterComponent<Button, Selectable>("Button", "A UI control that calls its handlers when tapped.")
        .BS_FIELD(onClick, "Methods called on every accepted tap, after the handlers code added.")
        .BS_METHOD(Click);
}

}  // namespace engine
