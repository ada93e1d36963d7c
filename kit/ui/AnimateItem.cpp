/*
 * Ties an entrance animation to its object's enabled state, leaving the tween itself to subclasses
 * through Animate and ClearAnimation.
 */
#include "kit/ui/AnimateItem.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void AnimateItem::OnEnable() {
    if (playOnEnable) Animate();
}

void AnimateItem::OnDisable() {
    // Done even when playOnEnable is off, since Animate can also have been started from an
    // authored event.
    ClearAnimation();
}

void AnimateItem::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AnimateItem>("AnimateItem",
                                     "Scales its object from one size to another with an ease, on real time.")
        .BS_FIELD(playOnEnable, "Play whenever the object is enabled.")
        .BS_FIELD(from, "Scale it starts at.", "x")
        .BS_FIELD(to, "Scale it ends at.", "x")
        .BS_FIELD(duration, "How long the tween lasts.", "s")
        .BS_FIELD(delay, "Wait before it starts.", "s")
        .BS_FIELD(ease, "The curve of the tween.")
        .BS_METHOD(Animate);
}

}  // namespace kit
