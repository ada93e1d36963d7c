#pragma once
// Endless idle pulsing: the object's local scale swings along a sine wave around its scale when created,
// start + magnitude * sin(timer * speed) on each axis.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class ScaleAnimationLoop : public engine::Component {
public:
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    /// Angular speed of the wave, radians per second.
    float speed = 5.0f;
    /// Restart the wave at phase 0 whenever the object is enabled.
    bool resetOnEnable = true;
    /// Advance on real time (else on the game's scaled time).
    bool timeIndependent = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    /// Registers the authored fields with the content registry.
    static void Register(engine::TypeRegistry& registry);

private:
    engine::Vector3 _startScale{1.0f};
    float _timer = 0.0f;
};

}  // namespace kit
