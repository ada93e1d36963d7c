#pragma once
// Turns touches on the game world into calls on objects: a tap reaches the IClickable under the
// finger (sphere cast of radius 0.5 on `clickLayer`), a finger going down starts a drag of the
// IDraggable under it (radius 1 on `dragLayer`), which follows that finger every frame until it is
// lifted. One drag at a time; fingers that are or began over the UI are ignored.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class TypeRegistry;
class Camera;
class Finger;
class TouchInput;
}  // namespace engine

namespace game {

class IClickable;
class IDraggable;

class PlayerController : public engine::Component {
public:
    /// Layers searched for draggables.
    engine::LayerMask dragLayer = engine::LayerMask::All();
    /// Layers searched for clickables.
    engine::LayerMask clickLayer = engine::LayerMask::All();

    /// Raised after a tap reached a clickable that accepted it (its OnClick has run).
    engine::Event<IClickable&> OnClicked;
    /// Raised after a drag began (StartDrag has run).
    engine::Event<IDraggable&> OnDragStarted;
    /// Raised after a drag ended with its finger lifted (CompleteDrag has run).
    engine::Event<IDraggable&> OnDragCompleted;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// The object being dragged, or nullptr.
    IDraggable* CurrentDraggable() const { return _currentDraggable; }
    /// The finger holding the drag, or nullptr.
    engine::Finger* CurrentFinger() const { return _currentFinger; }

    bool TryGetClickable(const engine::Finger& finger, IClickable*& clickable);
    bool TryGetDraggable(const engine::Finger& finger, IDraggable*& draggable);
    static void Register(engine::TypeRegistry& registry);

private:
    template <class T>
    T* FindUnder(const engine::Finger& finger, float radius, engine::LayerMask mask);
    engine::Camera* DragCamera();
    void FingerDown(engine::Finger& finger);
    void FingerUp(engine::Finger& finger);
    void FingerTap(engine::Finger& finger);

    engine::Camera* _camera = nullptr;
    engine::Ref<engine::Component> _cameraRef;
    engine::Finger* _currentFinger = nullptr;
    IDraggable* _currentDraggable = nullptr;
    engine::Ref<engine::Component> _draggableRef;  // the draggable as a component, to see it die
    engine::Subscription _down, _up, _tap;
};

}  // namespace game
