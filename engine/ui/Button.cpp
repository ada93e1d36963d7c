#include "engine/ui/Button.h"

namespace engine {

void Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Invoke();
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

}  // namespace engine
