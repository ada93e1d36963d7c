/*
 * Advances one timer and passes its sine, scaled per axis, to the derived loop's Apply, so the
 * axes swing in phase.
 */
#include "kit/modules/animation/SineAnimationLoop.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace kit {

void SineAnimationLoop::OnEnable() {
    if (resetOnEnable) _timer = 0.0f;
}

void SineAnimationLoop::OnUpdate() {
    const engine::Time& time = engine().time();
    _timer += timeIndependent ? time.UnscaledDeltaTime() : time.DeltaTime();
    // At speed 5 a full swing takes 2π / 5, about 1.26 seconds.
    const float s = std::sin(_timer * speed);
    Apply(engine::Vector3(magnitudeX * s, magnitudeY * s, magnitudeZ * s));
}

}  // namespace kit
