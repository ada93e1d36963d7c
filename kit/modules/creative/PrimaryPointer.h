#pragma once
// The primary pointer of a frame, read from touch input: held while the mouse's left button or any
// finger is down, at the first finger down (else the mouse), with its press and release found by
// comparing with the previous frame. Tools that follow "the pointer" on desktop and on touch screens
// read it once per frame.
#include "engine/core/Math.h"

namespace engine {
class TouchInput;
}  // namespace engine

namespace kit {

class PrimaryPointer {
public:
    /// Reads this frame's state; call once per frame.
    void Update(const engine::TouchInput& input);

    /// Held now.
    bool Held() const { return _held; }
    /// Went down / up since the last Update.
    bool WentDown() const { return _held && !_wasHeld; }
    bool WentUp() const { return !_held && _wasHeld; }
    /// Screen pixels from the bottom-left; the last known position while nothing is over the window.
    const engine::Vector2& Position() const { return _position; }

private:
    bool _held = false;
    bool _wasHeld = false;
    engine::Vector2 _position{0.0f};
};

}  // namespace kit
