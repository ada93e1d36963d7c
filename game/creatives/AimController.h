#pragma once
// Routes a finger to an aim-and-shoot cannon: a finger going down on a cannon (a ray from the main
// camera, up to 100 units, on `hitLayer`) starts aiming it; every frame the pull (the finger's point on
// the play plane minus where it started) updates the aim; any finger lifted ends it and shoots.
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class Camera;
class Finger;
class TouchInput;
class TypeRegistry;
}  // namespace engine

namespace game {

class AimSpawner;

class AimController : public engine::Component {
public:
    /// Layers on which cannons are found.
    engine::LayerMask hitLayer = engine::LayerMask::All();

    /// Where the camera's ray through the screen position meets the play plane z = 0.
    static engine::Vector3 GetWorldPositionOnPlane(const engine::Vector2& screenPosition,
                                                   const engine::Camera& camera);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    /// The cannon being aimed, or nullptr.
    AimSpawner* CurrentSpawner() const;
    /// The current pull, world units.
    const engine::Vector3& MouseDelta() const { return _mouseDelta; }

    static void Register(engine::TypeRegistry& registry);

private:
    void FingerDown(engine::Finger& finger);
    void FingerUp(engine::Finger& finger);

    engine::Ref<AimSpawner> _aimSpawner;
    engine::Finger* _finger = nullptr;
    engine::Vector3 _startMousePos{0.0f};
    engine::Vector3 _mouseDelta{0.0f};
    engine::Camera* _camera = nullptr;
    engine::Ref<engine::Component> _cameraRef;
    engine::Subscription _down, _up;
};

}  // namespace game
