#include "kit/modules/animation/MoveAnimationLoop.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void MoveAnimationLoop::OnCreate() {
    _startPos = local ? transform().LocalPosition() : transform().Position();
}

void MoveAnimationLoop::Apply(const engine::Vector3& wave) {
    if (local)
        transform().SetLocalPosition(_startPos + wave);
    else
        transform().SetPosition(_startPos + wave);
}

void MoveAnimationLoop::Register(engine::TypeRegistry& r) {
    auto builder =
        r.RegisterComponent<MoveAnimationLoop>("MoveAnimationLoop",
                                               "Endless idle motion: the position swings along a sine wave, "
                                               "in world units, around where it was created.");
    RegisterWave(builder);
}

}  // namespace kit
