/*
 * Maps a clamped fraction linearly onto the width of a fill rectangle.
 */
#include "game/ui/Bar.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace game {

// With the default widths, 0.5 gives 50 + 0.5 * 150 = 125 units, and 1.7 is held at 1, giving 200.
void Bar::SetCurrentValue(float value) {
    // NaN (a ratio of nothing) counts as empty.
    _currentValue = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Without a fill the value is still stored and readable.
    if (fillImage)
        fillImage->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                             min + _currentValue * (max - min));
}

void Bar::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Bar>("Bar", "A progress bar: sets its fill's width from a value 0..1.")
        .BS_FIELD(fillImage, "The fill whose width is set (its anchors are kept).")
        .BS_FIELD(min, "Fill width at 0.", "canvas units")
        .BS_FIELD(max, "Fill width at 1.", "canvas units");
}

}  // namespace game
