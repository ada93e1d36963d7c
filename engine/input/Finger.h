#pragma once
// One finger on the screen (the mouse's left button is finger 0). Owned by TouchInput; a pointer to
// a finger stays valid for the input's whole life, and the object is reused for a later touch after
// the finger went up, so compare pointers only while the finger is down.
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

class TouchInput;

class Finger {
public:
    /// Index of the finger: 0 for the mouse, otherwise the index the backend or injector gave.
    int Index() const { return _index; }
    /// True from the finger-down event until the finger-up event has been raised.
    bool IsDown() const { return _down; }
    /// True when the finger is driven by the mouse.
    bool IsMouse() const { return _mouse; }

    /// Where the finger is now, in screen pixels from the bottom-left.
    const Vector2& ScreenPosition() const { return _position; }
    /// Where the finger went down, in screen pixels.
    const Vector2& StartScreenPosition() const { return _start; }
    /// Where the finger was at the start of this frame, in screen pixels.
    const Vector2& LastScreenPosition() const { return _last; }
    /// Movement during this frame, in screen pixels.
    Vector2 ScreenDelta() const { return _position - _last; }
    /// Largest distance from the start position reached so far, in screen pixels.
    float MaxDistanceFromStart() const { return _maxDistance; }
    /// Real (unscaled) seconds since the finger went down.
    float Age() const { return _age; }

    /// True when a UI element lies under the finger's current position.
    bool IsOverUI() const;
    /// True when the finger went down over a UI element.
    bool StartedOverUI() const { return _startedOverUI; }

    /// The ray from a camera given by its view and projection matrices (OpenGL clip space), through
    /// the finger on the input's screen. A Camera component makes the same ray from
    /// ScreenPointToRay(ScreenPosition()).
    Ray GetRay(const Matrix4& view, const Matrix4& projection) const;

private:
    friend class TouchInput;
    TouchInput* _input = nullptr;
    int _index = 0;
    bool _down = false;
    bool _mouse = false;
    bool _startedOverUI = false;
    Vector2 _position{0.0f};
    Vector2 _start{0.0f};
    Vector2 _last{0.0f};
    float _maxDistance = 0.0f;
    float _age = 0.0f;
    double _downTime = 0.0;
};

}  // namespace engine
