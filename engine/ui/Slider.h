#pragma once
// A slider: a value between minValue and maxValue (0..1 by default) that the pointer sets by pressing
// or dragging along the slider's rectangle. The fill rectangle's anchors stretch to the value and the
// handle's anchors move to it. OnValueChanged is raised whenever the stored value changes.
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;
class TypeRegistry;

class Slider final : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    /// Stretched from the start to the value (its anchors are written); optional.
    Ref<RectTransform> fillRect;
    /// Moved to the value (its anchors are written); optional.
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Rounds the value to whole numbers.
    bool wholeNumbers = false;

    /// Raised with the new value when it changes.
    Event<float> OnValueChanged;

    float Value() const { return _value; }
    /// Stores the value clamped to the range (and rounded with wholeNumbers); raises OnValueChanged
    /// when it changed.
    void SetValue(float value);
    /// The same without raising the event.
    void SetValueWithoutNotify(float value);
    /// The value as a fraction 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEnable() override;

    static void Register(TypeRegistry& registry);

private:
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screen);

    float _value = 0.0f;
};

/// The names content and messages use for the values.
const EnumTable<Slider::Direction>& NameTable(Slider::Direction);

}  // namespace engine
