/*
 * Ties an animation to the enabled state of its object: enabling starts it only with playOnEnable,
 * while disabling clears it however Animate() was called.
 */
#include "kit/ui/AnimateItem.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void AnimateItem::OnEnable() {
    if (playOnEnable) Animate();
}

void AnimateItem::OnDisable() {
    ClearAnimation();
}

void AnimateItem::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AnimateItem>("AnimateItem")
        .BS_FIELD(playOnEnable)
        .BS_FIELD(from)
        .BS_FIELD(to)
        .BS_FIELD(duration)
        .BS_FIELD(delay)
        .BS_FIELD(ease)
        .BS_METHOD(Animate);
}

}  // namespace kit
