#pragma once
// A simpler stretchable gate: a straight bar the player lengthens or shortens by dragging on either
// side of its centre. It grows about its centre, moves its end markers with it and shows a value from
// its length on the flexible gate's scale (shortest maxValue, longest minValue) with one decimal. It
// is a draggable only: balls that pass it are not multiplied.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/IDraggable.h"

namespace engine {
class GameObject;
class TypeRegistry;
class WorldText;
}  // namespace engine

namespace game {

class StretchyGate : public engine::Component, public IDraggable {
public:
    float startLength = 1.0f;
    float minLength = 1.0f;
    float maxLength = 3.0f;
    /// End markers (children of the gate).
    engine::GameObject* rightHandle = nullptr;
    engine::GameObject* leftHandle = nullptr;
    /// The bar, scaled along its local x axis.
    engine::GameObject* mainBody = nullptr;
    engine::WorldText* valueText = nullptr;
    /// Value at the longest length.
    float minValue = 2.0f;
    /// Value at the shortest length.
    float maxValue = 6.0f;

    float CurrentLength() const { return _currentLength; }
    /// The value, not rounded.
    float CurrentValue() const { return _currentValue; }

    // --- IDraggable ---
    void StartDrag(engine::Finger& finger, engine::Camera& dragCamera) override;
    void UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera) override;
    void CompleteDrag(engine::Finger&, engine::Camera&) override {}

    /// Sets the length (clamped to the limits) and updates value and shape.
    void SetLength(float length);

    void OnCreate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    void UpdateValue();
    void UpdateShape();

    float _currentLength = 0.0f;
    float _currentValue = 0.0f;
    bool _dragRightSide = false;
    engine::Vector3 _startMouseWorldPos{0.0f};
    float _startDragLength = 0.0f;
};

}  // namespace game
