#include "kit/modules/animation/MoveAnimationLoop.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace kit {

void MoveAnimationLoop::OnCreate() {
    _startPos = local ? transform().LocalPosition() : transform().Position();
}

void MoveAnimationLoop::OnEnable() {
    if (resetOnEnable) _timer = 0.0f;
}

void MoveAnimationLoop::OnUpdate() {
    const engine::Time& time = engine().time();
    _timer += timeIndependent ? time.UnscaledDeltaTime() : time.DeltaTime();
    const float s = std::sin(_timer * speed);
    const engine::Vector3 p = _startPos + engine::Vector3(magnitudeX * s, magnitudeY * s, magnitudeZ * s);
    if (local)
        transform().SetLocalPosition(p);
    else
        transform().SetPosition(p);
}

void MoveAnimationLoop::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<MoveAnimationLoop>("MoveAnimationLoop")
        .BS_FIELD(magnitudeX)
        .BS_FIELD(magnitudeY)
        .BS_FIELD(magnitudeZ)
        .BS_FIELD(speed)
        .BS_FIELD(resetOnEnable)
        .BS_FIELD(local)
        .BS_FIELD(timeIndependent);
}

}  // namespace kit
