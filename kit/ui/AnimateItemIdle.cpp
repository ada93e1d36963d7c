/*
 * Plays one tween on the object's scale, rotation, anchored position or alpha, depending on the
 * type. The base class calls Animate on enable and ClearAnimation on disable. The two share no
 * tween handle: ClearAnimation finds the running tween by its target, so both switches must pick
 * the same target for a type.
 */
#include "kit/ui/AnimateItemIdle.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace kit {

const engine::EnumTable<AnimateType>& NameTable(AnimateType) {
    using E = AnimateType;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::Scale, "Scale"}, {E::Rotate, "Rotate"}, {E::AnchorMove, "AnchorMove"}, {E::Fade, "Fade"}};
    static constexpr engine::EnumTable<E> table("AnimateType", names);
    return table;
}

const char* ToString(AnimateType type) {
    return NameTable(type).NameOf(type);
}

void AnimateItemIdle::Animate() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    engine::Tween tween;
    switch (type) {
        case AnimateType::Scale:
            tween = tweens->LocalScale(transform(), to, duration).SetFrom(from);
            break;
        case AnimateType::Rotate:
            tween = tweens->Rotate(transform(), to, duration).SetFrom(from);
            break;
        case AnimateType::AnchorMove:
            // Only x and y are used; the z of both vectors is ignored. If the component is
            // missing, here or in the Fade case, no tween is started on the object.
            if (auto* rect = GetComponent<engine::RectTransform>())
                tween = engine::AnchorPos(*tweens, *rect, {to.x, to.y}, duration)
                            .SetFrom(engine::Vector2(from.x, from.y));
            break;
        case AnimateType::Fade:
            if (auto* group = GetComponent<engine::CanvasGroup>())
                tween = engine::Fade(*tweens, *group, to.x, duration).SetFrom(from.x);
            break;
    }
    // Shared by the four types. Unscaled time keeps the entrance independent of the game's time
    // scale.
    tween.SetEase(ease).SetDelay(delay).SetUnscaledTime();
}

void AnimateItemIdle::ClearAnimation() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    // Reads the current type, so changing it while a tween runs makes this look at the wrong
    // target: going from Fade to Scale would leave the fade running. The false stops the tween
    // where it is, without completing it.
    switch (type) {
        case AnimateType::Scale:
        case AnimateType::Rotate:
            tweens->Kill(transform(), false);
            break;
        case AnimateType::AnchorMove:
            if (auto* rect = GetComponent<engine::RectTransform>()) tweens->Kill(*rect, false);
            break;
        case AnimateType::Fade:
            if (auto* group = GetComponent<engine::CanvasGroup>()) tweens->Kill(*group, false);
            break;
    }
}

void AnimateItemIdle::Register(engine::TypeRegistry& r) {
    // The content key is "animateType" and not the member's name, because "type" already names the
    // component in content.
    r.RegisterComponent<AnimateItemIdle, AnimateItem>(
         "AnimateItemIdle",
         "A one-shot entrance tween on real time, from `from` to `to`, of the object's scale, rotation, "
         "anchored position or canvas group alpha.")
        .Field("animateType", &AnimateItemIdle::type,
               "What is tweened: scale, rotation (Euler degrees), anchored position, or alpha (x of the "
               "vectors).");
}

}  // namespace kit
