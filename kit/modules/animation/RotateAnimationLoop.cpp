#include "kit/modules/animation/RotateAnimationLoop.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace kit {

void RotateAnimationLoop::OnCreate() {
    _startRot = local ? transform().LocalRotation() : transform().Rotation();
}

void RotateAnimationLoop::OnEnable() {
    if (resetOnEnable) _timer = 0.0f;
}

void RotateAnimationLoop::OnUpdate() {
    const engine::Time& time = engine().time();
    _timer += timeIndependent ? time.UnscaledDeltaTime() : time.DeltaTime();
    const float s = std::sin(_timer * speed);
    // Start first, so the wobble turns about the object's own starting axes.
    const engine::Quaternion q =
        _startRot * engine::FromEuler(engine::Vector3(magnitudeX * s, magnitudeY * s, magnitudeZ * s));
    if (local)
        transform().SetLocalRotation(q);
    else
        transform().SetRotation(q);
}

void RotateAnimationLoop::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<RotateAnimationLoop>("RotateAnimationLoop")
        .BS_FIELD(magnitudeX)
        .BS_FIELD(magnitudeY)
        .BS_FIELD(magnitudeZ)
        .BS_FIELD(speed)
        .BS_FIELD(resetOnEnable)
        .BS_FIELD(local)
        .BS_FIELD(timeIndependent);
}

}  // namespace kit
