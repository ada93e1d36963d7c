#include "kit/modules/animation/ScaleAnimationLoop.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace kit {

void ScaleAnimationLoop::OnCreate() {
    _startScale = transform().LocalScale();
}

void ScaleAnimationLoop::OnEnable() {
    if (resetOnEnable) _timer = 0.0f;
}

void ScaleAnimationLoop::OnUpdate() {
    const engine::Time& time = engine().time();
    _timer += timeIndependent ? time.UnscaledDeltaTime() : time.DeltaTime();
    const float s = std::sin(_timer * speed);
    transform().SetLocalScale(_startScale + engine::Vector3(magnitudeX * s, magnitudeY * s, magnitudeZ * s));
}

void ScaleAnimationLoop::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<ScaleAnimationLoop>("ScaleAnimationLoop")
        .BS_FIELD(magnitudeX)
        .BS_FIELD(magnitudeY)
        .BS_FIELD(magnitudeZ)
        .BS_FIELD(speed)
        .BS_FIELD(resetOnEnable)
        .BS_FIELD(timeIndependent);
}

}  // namespace kit
