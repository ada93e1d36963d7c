/*
 * Scales a UI object in answer to pointer events through the engine's tween system. Hovering and
 * leaving ease the scale towards 1.1 and 1, and a click punches it. The handlers keep no state of
 * their own, since the transform's scale is all they share. The tweens use unscaled time, so they
 * play on while game time is stopped.
 */
#include "kit/ui/ButtonAnimation.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"

namespace kit {

void ButtonAnimation::OnPointerEnter(const engine::PointerEventData&) {
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>())
        tweens->LocalScale(transform(), engine::Vector3(1.1f), 0.2f)
            .SetEase(engine::Ease::OutBack)
            .SetUnscaledTime();
}

void ButtonAnimation::OnPointerClick(const engine::PointerEventData&) {
    // Put back to 1 first, so the punch does not build on a hovered 1.1 or on the scale a previous
    // punch had reached. This happens even without a tween system.
    transform().SetLocalScale(engine::Vec3::One);
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>())
        tweens->PunchScale(transform(), engine::Vector3(0.1f), 0.2f, 10.0f, 1.0f).SetUnscaledTime();
}

void ButtonAnimation::OnPointerExit(const engine::PointerEventData&) {
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>())
        tweens->LocalScale(transform(), engine::Vec3::One, 0.2f)
            .SetEase(engine::Ease::InBack)
            .SetUnscaledTime();
}

void ButtonAnimation::OnDestroy() {
    // No tween handles are stored, so the tweens are found by their target; one left running would
    // go on writing to a transform that is going away.
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>()) tweens->Kill(transform(), false);
}

void ButtonAnimation::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<ButtonAnimation>(
        "ButtonAnimation",
        "Gives any UI object the kit buttons' feel on real time: grows while hovered, punches when tapped.");
}

}  // namespace kit
