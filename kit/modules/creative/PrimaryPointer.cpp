#include "kit/modules/creative/PrimaryPointer.h"

#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"

namespace kit {

void PrimaryPointer::Update(const engine::TouchInput& input) {
    _wasHeld = _held;
    // The mouse's left button is finger 0, so a held button shows as a finger too.
    const auto& fingers = input.Fingers();
    _held = !fingers.empty();
    // A lifted finger (no mouse over the window) leaves the pointer where it was.
    if (_held)
        _position = fingers.front()->ScreenPosition();
    else if (input.HasMousePosition())
        _position = input.MousePosition();
}

}  // namespace kit
