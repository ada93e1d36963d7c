/*
 * Turns finger events into calls on game objects, using a sphere cast through the main camera to
 * find the target. The three handlers are subscribed only between OnEnable and OnDisable.
 * FingerDown records a finger and a draggable together, OnUpdate feeds that pair on each run, and
 * FingerUp from the same finger ends it. OnUpdate also drops the pair when the dragged object or
 * the camera is gone.
 */
#include "game/player/PlayerController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/core/IClickable.h"
#include "game/core/IDraggable.h"

namespace game {

namespace {
constexpr float kClickRadius = 0.5f;
constexpr float kDragRadius = 1.0f;
constexpr float kMaxDistance = 30.0f;
}  // namespace

void PlayerController::OnCreate() {
    DragCamera();
}

// `_cameraRef` tells whether the camera still exists, while `_camera` keeps the pointer with its
// full type. Assign both together, and use `_camera` only after the reference has resolved.
engine::Camera* PlayerController::DragCamera() {
    // The main camera when the controller is created; looked up again only if it is gone (a scene
    // whose camera is enabled after the controller).
    if (!_cameraRef.Get()) {
        _camera = engine::Camera::Main(engine());
        _cameraRef = _camera;
    }
    return _cameraRef.Get() ? _camera : nullptr;
}

void PlayerController::OnEnable() {
    engine::TouchInput* input = engine().GetSystem<engine::TouchInput>();
    if (!input) return;
    _down = input->OnFingerDown.Subscribe(this, &PlayerController::FingerDown);
    _up = input->OnFingerUp.Subscribe(this, &PlayerController::FingerUp);
    _tap = input->OnFingerTap.Subscribe(this, &PlayerController::FingerTap);
}

void PlayerController::OnDisable() {
    _down.End();
    _up.End();
    _tap.End();
}

template <class T>
T* PlayerController::FindUnder(const engine::Finger& finger, float radius, engine::LayerMask mask) {
    engine::Camera* camera = DragCamera();
    engine::PhysicsWorld* world = engine().GetSystem<engine::PhysicsWorld>();
    if (!camera || !world) return nullptr;
    engine::Ray ray = camera->ScreenPointToRay(finger.ScreenPosition());
    engine::RaycastHit hit;
    // Just the one reported hit is examined. If neither that object nor its parents carry a T, the
    // result is null and nothing behind it is tried.
    if (!world->SphereCast(ray.origin, radius, ray.direction, hit, kMaxDistance, mask)) return nullptr;
    engine::GameObject* object = hit.gameObject();
    return object ? object->GetComponentInParent<T>() : nullptr;
}

bool PlayerController::TryGetClickable(const engine::Finger& finger, IClickable*& clickable) {
    // The output is overwritten even on failure, so a caller's earlier pointer becomes null.
    clickable = FindUnder<IClickable>(finger, kClickRadius, clickLayer);
    return clickable != nullptr;
}

bool PlayerController::TryGetDraggable(const engine::Finger& finger, IDraggable*& draggable) {
    draggable = FindUnder<IDraggable>(finger, kDragRadius, dragLayer);
    return draggable != nullptr;
}

void PlayerController::FingerTap(engine::Finger& finger) {
    if (finger.IsOverUI() || finger.StartedOverUI()) return;
    IClickable* clickable = nullptr;
    if (!TryGetClickable(finger, clickable)) return;
    // A refusal ends the tap quietly: neither OnClick nor OnClicked runs.
    if (!clickable->CanClick()) return;
    clickable->OnClick();
    OnClicked.Invoke(*clickable);
}

void PlayerController::FingerDown(engine::Finger& finger) {
    if (&finger == _currentFinger || finger.IsOverUI() || finger.StartedOverUI() || _currentDraggable) return;
    IDraggable* draggable = nullptr;
    if (!TryGetDraggable(finger, draggable)) return;
    engine::Camera* camera = DragCamera();
    if (!camera) return;
    _currentFinger = &finger;
    _currentDraggable = draggable;
    // A draggable that is not a component leaves this reference empty, and the next OnUpdate then
    // drops the drag.
    _draggableRef = dynamic_cast<engine::Component*>(draggable);
    // The drag state is stored first, so CurrentDraggable() and CurrentFinger() already answer
    // inside StartDrag and the OnDragStarted handlers.
    draggable->StartDrag(finger, *camera);
    OnDragStarted.Invoke(*draggable);
}

void PlayerController::OnUpdate() {
    if (!_currentDraggable || !_currentFinger) return;
    engine::Camera* camera = DragCamera();
    // `_currentDraggable` is a raw pointer that does not notice destruction, so the reference must
    // be tested before it is used. This exit calls neither CompleteDrag nor OnDragCompleted.
    if (!_draggableRef.Get() || !camera) {
        // The dragged object went away: nothing is held any more.
        _currentDraggable = nullptr;
        _currentFinger = nullptr;
        return;
    }
    _currentDraggable->UpdateDrag(*_currentFinger, *camera);
}

void PlayerController::FingerUp(engine::Finger& finger) {
    if (&finger != _currentFinger) return;
    // The finger is cleared before CompleteDrag and the draggable after it, so during that call
    // CurrentFinger() is null while CurrentDraggable() still returns the piece. Both are null by
    // the time OnDragCompleted is raised.
    _currentFinger = nullptr;
    engine::Camera* camera = DragCamera();
    IDraggable* released = _currentDraggable;
    const bool alive = released && _draggableRef.Get() && camera;
    if (alive) released->CompleteDrag(finger, *camera);
    _currentDraggable = nullptr;
    // Tested again because CompleteDrag may itself destroy the object.
    if (alive && _draggableRef.Get()) OnDragCompleted.Invoke(*released);
}

void PlayerController::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<PlayerController>("PlayerController",
                                          "Routes the finger: a tap goes to what it lands on, a press starts "
                                          "dragging a handle or a bounce wall.")
        .BS_FIELD(dragLayer, "Layers searched for things to drag.")
        .BS_FIELD(clickLayer, "Layers searched for things to tap.");
}

}  // namespace game
