/*
 * Registers the position loop as a component; its motion comes from the base template, with
 * PositionChannel supplying how a position is read, offset and written.
 */
#include "kit/modules/animation/MoveAnimationLoop.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void MoveAnimationLoop::Register(engine::TypeRegistry& r) {
    auto builder =
        r.RegisterComponent<MoveAnimationLoop>("MoveAnimationLoop",
                                               "Endless idle motion: the position swings along a sine wave, "
                                               "in world units, around where it was created.");
    // RegisterWave takes the builder by non-const reference, so it needs a named variable.
    RegisterWave(builder);
}

}  // namespace kit
