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
    _currentLength = std::clamp(length, minLength, maxLength);
    UpdateValue();
    UpdateShape();
}

void StretchyGate::UpdateValue() {
    const float t = engine::Clamp01((_currentLength - minLength) / (maxLength - minLength));
    _currentValue = maxValue + (minValue - maxValue) * t;
    if (!valueText) return;
    // One decimal place, halves away from zero.
    char text[32];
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
    SetLength(_dragRightSide ? _startDragLength + dx : _startDragLength - dx);
}

void StretchyGate::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<StretchyGate>("StretchyGate")
        .BS_FIELD(startLength)
        .BS_FIELD(minLength)
        .BS_FIELD(maxLength)
        .BS_FIELD(rightHandle)
        .BS_FIELD(leftHandle)
        .BS_FIELD(mainBody)
        .BS_FIELD(valueText)
        .BS_FIELD(minValue)
        .BS_FIELD(maxValue)
        .Check([](const StretchyGate& g, engine::ReadContext& ctx) {
            CheckGateLengths(g.minLength, g.maxLength, ctx);
        });
}

}  // namespace game
