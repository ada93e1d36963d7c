#include "kit/modules/animation/RotateAnimationLoop.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void RotateAnimationLoop::OnCreate() {
    _startRot = local ? transform().LocalRotation() : transform().Rotation();
}

void RotateAnimationLoop::Apply(const engine::Vector3& wave) {
    // Start first, so the wobble turns about the object's own starting axes.
    const engine::Quaternion q = _startRot * engine::FromEuler(wave);
    if (local)
        transform().SetLocalRotation(q);
    else
        transform().SetRotation(q);
}

void RotateAnimationLoop::Register(engine::TypeRegistry& r) {
    auto builder =
        r.RegisterComponent<RotateAnimationLoop>("RotateAnimationLoop",
                                                 "Endless idle rocking: the rotation swings along a sine "
                                                 "wave, in degrees, around its rotation when created.");
    RegisterWave(builder);
}

}  // namespace kit
