#pragma once
// Endless idle motion: the object's position swings along a sine wave around where it was created,
// start + magnitude * sin(timer * speed) on each axis.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class MoveAnimationLoop : public engine::Component {
public:
    /// Amplitudes in world units.
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    /// Angular speed of the wave, radians per second.
    float speed = 5.0f;
    /// Restart the wave at phase 0 whenever the object is enabled.
    bool resetOnEnable = true;
    /// Work on the local position (else the world position).
    bool local = true;
    /// Advance on real time (else on the game's scaled time).
    bool timeIndependent = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    /// Registers the authored fields with the content registry.
    static void Register(engine::TypeRegistry& registry);

private:
    engine::Vector3 _startPos{0.0f};
    float _timer = 0.0f;
};

}  // namespace kit
