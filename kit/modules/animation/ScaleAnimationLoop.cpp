/*
 * Remembers the scale at creation and writes that scale plus the current wave on each update, so
 * offsets never add up from frame to frame.
 */
#include "kit/modules/animation/ScaleAnimationLoop.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void ScaleAnimationLoop::OnCreate() {
    _startScale = transform().LocalScale();
}

// A start of 1 with magnitude 1 swings between 0 and 2; a magnitude larger than the start takes
// the scale below zero.
void ScaleAnimationLoop::Apply(const engine::Vector3& wave) {
    transform().SetLocalScale(_startScale + wave);
}

void ScaleAnimationLoop::Register(engine::TypeRegistry& r) {
    auto builder = r.RegisterComponent<ScaleAnimationLoop>(
        "ScaleAnimationLoop",
        "Endless idle pulsing: the local scale swings along a sine wave around its scale when created.");
    RegisterWave(builder);
}

}  // namespace kit
