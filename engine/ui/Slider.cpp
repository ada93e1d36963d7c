/*
 * Keeps a number within a range and shows it by writing the anchors of the fill and handle
 * rectangles. Pointer presses and drags are turned into a fraction of the track, the fraction into
 * a value, and each change of the value goes through Set, which limits it, stores it, moves the
 * rectangles and then raises the event. UpdateVisuals works the other way, from the stored value
 * back to a fraction.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::NormalizedValue() const {
    // An empty range would divide by zero below, so it counts as the start of the track.
    if (maxValue == minValue) return 0.0f;
    // Also works with the limits swapped: minValue 10, maxValue 0 and value 7 give -3 / -10 = 0.3.
    return std::clamp((_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(minValue + (maxValue - minValue) * fraction);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs its lower bound first, and minValue may be the larger of the two.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN or infinity keeps the stored value instead of spreading into the anchors.
    float v = std::isfinite(value) ? std::clamp(value, lo, hi) : _value;
    if (wholeNumbers) v = std::round(v);
    // Compared after rounding, so with wholeNumbers a drag from 3.1 to 3.4 stays at 3 and raises
    // nothing.
    const bool changed = v != _value;
    _value = v;
    // Runs even when the value is unchanged, so a new range or direction shows at the next Set. It
    // comes before the event, so listeners find the value and the rectangles already updated.
    UpdateVisuals();
    if (changed && notify) OnValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 lo(0.0f), hi(1.0f);
        // The fill grows from the far edge: at t = 0.25 it covers 0.75 to 1 along the axis. The
        // other axis keeps 0 to 1.
        if (reverse)
            lo[axis] = 1.0f - t;
        else
            hi[axis] = t;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 lo(0.0f), hi(1.0f);
        // Both anchors meet at one point on the axis, so the handle moves without stretching along
        // it.
        lo[axis] = hi[axis] = reverse ? 1.0f - t : t;
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(const Vector2& screen) {
    // Measure along the area the fill stretches in (its parent), or the slider's own rectangle.
    RectTransform* area = nullptr;
    // The fill itself changes size with the value, so measuring along it would shift the scale
    // during a drag.
    if (RectTransform* fill = fillRect.Get())
        if (GameObject* p = fill->gameObject().ParentObject()) area = p->GetComponent<RectTransform>();
    if (!area) area = gameObject().GetComponent<RectTransform>();
    Vector2 local;
    if (!area || !area->ScreenPointToLocal(screen, local)) return;
    const Rect r = area->GetRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const float length = vertical ? r.height : r.width;
    // A track without length has no fraction to measure, so the value stays as it is.
    if (length <= 0.0f) return;
    // With r.x = -100, a width of 200 and local.x = -50 this gives 0.25, which RightToLeft turns
    // into 0.75 below. Points beyond the ends stop at 0 or 1.
    float t = std::clamp(((vertical ? local.y - r.y : local.x - r.x)) / length, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

const EnumTable<Slider::Direction>& NameTable(Slider::Direction) {
    using E = Slider::Direction;
    static constexpr EnumEntry<E> names[] = {{E::LeftToRight, "LeftToRight"},
                                             {E::RightToLeft, "RightToLeft"},
                                             {E::BottomToTop, "BottomToTop"},
                                             {E::TopToBottom, "TopToBottom"}};
    static constexpr EnumTable<E> table("SliderDirection", names);
    return table;
}

void Slider::Register(TypeRegistry& r) {
    r.RegisterComponent<Slider, Selectable>(
         "Slider", "A UI control whose value a finger drags between a minimum and a maximum.")
        .BS_FIELD(fillRect, "Stretched from the start to the value; optional.")
        .BS_FIELD(handleRect, "Moved to the value; optional.")
        .BS_FIELD(direction, "Which way the value grows across the slider.")
        .BS_FIELD(minValue, "The value at the start of the track.")
        .BS_FIELD(maxValue, "The value at the end of the track.")
        .BS_FIELD(wholeNumbers, "Round the value to whole numbers.")
        .Property("value", &Slider::Value, &Slider::SetValueWithoutNotify,
                  "The value it starts with, kept within the minimum and maximum.");
}

}  // namespace engine
