#pragma once
// A horizontal fill bar: its fill is `min` canvas units wide at 0 and `max` at 1.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class TypeRegistry;
}  // namespace engine

namespace game {

class Bar : public engine::Component {
public:
    /// The fill whose width is set (its anchors are kept).
    engine::RectTransform* fillImage = nullptr;
    /// Fill width at 0 (canvas units).
    float min = 50.0f;
    /// Fill width at 1 (canvas units).
    float max = 200.0f;

    /// The fraction shown, in [0, 1].
    float CurrentValue() const { return _currentValue; }
    /// Clamps `value` to [0, 1], stores it and resizes the fill.
    void SetCurrentValue(float value);

    static void Register(engine::TypeRegistry& registry);

private:
    float _currentValue = 0.0f;
};

}  // namespace game
