/*
 * Registers the rocking loop as a component; its motion comes from the base template, with
 * RotationChannel turning the wave's angles into a rotation applied to the start.
 */
#include "kit/modules/animation/RotateAnimationLoop.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void RotateAnimationLoop::Register(engine::TypeRegistry& r) {
    auto builder =
        r.RegisterComponent<RotateAnimationLoop>("RotateAnimationLoop",
                                                 "Endless idle rocking: the rotation swings along a sine "
                                                 "wave, in degrees, around its rotation when created.");
    RegisterWave(builder);
}

}  // namespace kit
