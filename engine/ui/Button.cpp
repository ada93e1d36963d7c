/*
 * Sends pointer clicks and clicks from code through the same active and interactable checks, then
 * raises the code event before the authored one.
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
    r.RegisterComponent<Button, Selectable>("Button").BS_FIELD(onClick).BS_METHOD(Click);
}

}  // namespace engine
