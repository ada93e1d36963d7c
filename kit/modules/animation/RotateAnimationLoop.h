#pragma once
// Endless idle rocking: the object's rotation is its rotation when created turned by the Euler angles
// magnitude * sin(timer * speed) degrees, about its own starting axes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class RotateAnimationLoop : public engine::Component {
public:
    /// Amplitudes in degrees about x, y and z.
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    /// Angular speed of the wave, radians per second.
    float speed = 5.0f;
    /// Restart the wave at phase 0 whenever the object is enabled.
    bool resetOnEnable = true;
    /// Work on the local rotation (else the world rotation).
    bool local = true;
    /// Advance on real time (else on the game's scaled time).
    bool timeIndependent = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    /// Registers the authored fields with the content registry.
    static void Register(engine::TypeRegistry& registry);

private:
    engine::Quaternion _startRot{1.0f, 0.0f, 0.0f, 0.0f};
    float _timer = 0.0f;
};

}  // namespace kit
