#pragma once
// What touch input asks of the UI: is there an element under a screen point. The UI toolkit implements
// it and hands itself to TouchInput::SetUIHitTest, so input does not depend on the UI.
#include "engine/core/Math.h"

namespace engine {

class UIHitTest {
public:
    virtual ~UIHitTest() = default;
    /// True when a UI element that takes pointer hits lies under `screenPixels` (origin bottom-left).
    virtual bool IsOverUI(const Vector2& screenPixels) const = 0;
};

}  // namespace engine
