#pragma once
// What a pointer handler is told about the pointer (a finger, or the mouse).
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    /// The finger's index; 0 is the mouse.
    int pointerId = 0;
    bool isMouse = false;
    /// Where the pointer is, screen pixels from the bottom-left.
    Vector2 position{0.0f};
    /// Where the pointer went down, screen pixels (its position when not pressed).
    Vector2 pressPosition{0.0f};
    /// Movement since the pointer's previous event, screen pixels.
    Vector2 delta{0.0f};
    /// True while the pointer is pressed.
    bool pressed = false;
    /// True between begin-drag and end-drag.
    bool dragging = false;
    /// The object of the top-most graphic under the pointer, or nullptr.
    GameObject* hitObject = nullptr;
    /// The object that received the press, or nullptr.
    GameObject* pressObject = nullptr;
};

}  // namespace engine
