/*
 * Derives everything it shows from one length: SetLength clamps it, works out the value and label,
 * then scales the bar and places the end markers. A drag sets the length afresh from the length
 * and finger position saved at the grab instead of adding to the previous frame's result, so
 * StartDrag must come before UpdateDrag.
 */
#include "game/gatesystem/StretchyGate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/ui/WorldText.h"
#include "game/core/PlayPlane.h"
#include "game/gatesystem/GateLength.h"

namespace game {

void StretchyGate::OnCreate() {
    SetLength(startLength);
}

void StretchyGate::SetLength(float length) {
    // Needs the range that the check in Register asks for: std::clamp requires minLength not to
    // exceed maxLength, and UpdateValue divides by their difference.
    _currentLength = std::clamp(length, minLength, maxLength);
    UpdateValue();
    UpdateShape();
}

void StretchyGate::UpdateValue() {
    const float t = engine::Clamp01((_currentLength - minLength) / (maxLength - minLength));
    // Runs in a straight line from maxValue down to minValue. With the defaults, a length of 1.5
    // gives t = 0.25 and a value of 6 - 4 * 0.25 = 5, shown as X5.0.
    _currentValue = maxValue + (minValue - maxValue) * t;
    if (!valueText) return;
    // One decimal place, halves away from zero.
    char text[32];
    // Rounded before printing because snprintf may take an exact tie to the even digit. A value of
    // 4.25 becomes 42.5, then 43, and prints as X4.3 where plain formatting could give X4.2.
    std::snprintf(text, sizeof text, "X%.1f", std::round(static_cast<double>(_currentValue) * 10.0) / 10.0);
    valueText->SetText(text);
}

void StretchyGate::UpdateShape() {
    _currentLength = std::clamp(_currentLength, minLength, maxLength);
    if (mainBody) {
        engine::Vector3 s = mainBody->transform().LocalScale();
        mainBody->transform().SetLocalScale({_currentLength, s.y, s.z});
    }
    if (rightHandle) rightHandle->transform().SetLocalPosition({_currentLength * 0.5f, 0.0f, 0.0f});
    if (leftHandle) leftHandle->transform().SetLocalPosition({-_currentLength * 0.5f, 0.0f, 0.0f});
}

void StretchyGate::StartDrag(engine::Finger& finger, engine::Camera& dragCamera) {
    _startMouseWorldPos = GetWorldPositionOnPlane(finger.ScreenPosition(), dragCamera);
    _startDragLength = _currentLength;
    // Exactly at the centre counts as the left side.
    _dragRightSide = _startMouseWorldPos.x > transform().Position().x;
}

void StretchyGate::UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera) {
    // Only sideways movement counts; moving away from the centre lengthens on either side, and each
    // end moves half as far as the finger because the bar grows about its centre.
    const float dx = GetWorldPositionOnPlane(finger.ScreenPosition(), dragCamera).x - _startMouseWorldPos.x;
    // From a length of 2, pulling the right side 0.4 to the right or the left side 0.4 to the left
    // both give 2.4. Past a limit the finger's offset keeps counting, so it has to come back to
    // the limit before the bar changes again.
    SetLength(_dragRightSide ? _startDragLength + dx : _startDragLength - dx);
}

void StretchyGate::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<StretchyGate>("StretchyGate",
                                      "A straight bar the player lengthens by dragging on either side of its "
                                      "centre; it shows a multiplier but multiplies nothing.")
        .BS_FIELD(startLength, "Length it starts at.", "units")
        .BS_FIELD(minLength, "Shortest length.", "units")
        .BS_FIELD(maxLength, "Longest length.", "units")
        .BS_FIELD(rightHandle, "Right end marker (a child of the gate).")
        .BS_FIELD(leftHandle, "Left end marker (a child of the gate).")
        .BS_FIELD(mainBody, "The bar, scaled along its local x axis.")
        .BS_FIELD(valueText, "Shows the value with one decimal.")
        .BS_FIELD(minValue, "Value at the longest length.", "x")
        .BS_FIELD(maxValue, "Value at the shortest length.", "x")
        .Check([](const StretchyGate& g, engine::ReadContext& ctx) {
            CheckGateLengths(g.minLength, g.maxLength, ctx);
        });
}

}  // namespace game
