/*
 * Turns finger events into the start, update and end of one cannon's aim. FingerDown casts a ray
 * to pick the cannon and records where the pull begins, OnUpdate measures the pull each frame, and
 * FingerUp hands over the last measured pull. The cannon and the camera are watched through Refs,
 * so either may be destroyed in the middle of an aim. Finger events arrive only between OnEnable
 * and OnDisable, while the subscriptions are held.
 */
#include "game/creatives/AimController.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/Finger.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "game/core/PlayPlane.h"
#include "game/creatives/AimSpawner.h"

namespace game {

namespace {
constexpr float kRayLength = 100.0f;
}  // namespace

engine::Vector3 AimController::GetWorldPositionOnPlane(const engine::Vector2& screenPosition,
                                                       const engine::Camera& camera) {
    // The game:: prefix is needed: without it the name would resolve to this member and the call
    // would recurse.
    return game::GetWorldPositionOnPlane(screenPosition, camera);
}

void AimController::OnCreate() {
    _camera = engine::Camera::Main(engine());
    // _camera is the typed pointer used for calls, and _cameraRef tells whether it is still alive.
    // Set both together and test the Ref before using the pointer.
    _cameraRef = _camera;
}

void AimController::OnEnable() {
    engine::TouchInput* input = engine().GetSystem<engine::TouchInput>();
    if (!input) return;
    _down = input->OnFingerDown.Subscribe(this, &AimController::FingerDown);
    _up = input->OnFingerUp.Subscribe(this, &AimController::FingerUp);
}

void AimController::OnDisable() {
    _down.End();
    _up.End();
}

AimSpawner* AimController::CurrentSpawner() const {
    return _aimSpawner.Get();
}

void AimController::FingerDown(engine::Finger& finger) {
    if (!_cameraRef.Get()) {
        // A camera enabled after the controller is found on the first touch.
        _camera = engine::Camera::Main(engine());
        _cameraRef = _camera;
    }
    auto* world = engine().GetSystem<engine::PhysicsWorld>();
    // Tested again because the lookup above may have found no camera either.
    if (!_cameraRef.Get() || !world) return;
    const engine::Ray ray = _camera->ScreenPointToRay(finger.ScreenPosition());
    engine::RaycastHit hit;
    if (!world->Raycast(ray.origin, ray.direction, hit, kRayLength, hitLayer)) return;
    engine::GameObject* object = hit.gameObject();
    AimSpawner* cannon = object ? object->GetComponentInParent<AimSpawner>() : nullptr;
    // A cannon can refuse the aim when it has no ball ready. Nothing is stored in that case, so
    // later updates and the lift pass it by.
    if (!cannon || !cannon->StartAim(&finger)) return;
    _aimSpawner = cannon;
    _finger = &finger;
    _startMousePos = GetWorldPositionOnPlane(finger.ScreenPosition(), *_camera);
    // Cleared so that a finger lifted before the next update shoots with no pull instead of the
    // previous aim's.
    _mouseDelta = engine::Vector3(0.0f);
}

void AimController::OnUpdate() {
    AimSpawner* cannon = _aimSpawner.Get();
    if (!cannon || !_finger || !_cameraRef.Get()) return;
    _mouseDelta = GetWorldPositionOnPlane(_finger->ScreenPosition(), *_camera) - _startMousePos;
    cannon->UpdateAim(_finger, _mouseDelta);
}

void AimController::FingerUp(engine::Finger& finger) {
    AimSpawner* cannon = _aimSpawner.Get();
    if (!cannon) return;
    // Uses the pull from the latest OnUpdate; the finger's position at the moment of lifting is
    // not read again.
    cannon->EndAim(&finger, _mouseDelta);
    _aimSpawner.Reset();
    _finger = nullptr;
}

void AimController::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AimController>("AimController",
                                       "Routes a finger to an aim-and-shoot cannon: pressing on a cannon "
                                       "aims it, the pull sets the aim, lifting shoots.")
        .BS_FIELD(hitLayer, "Layers on which cannons are found.");
}

}  // namespace game
