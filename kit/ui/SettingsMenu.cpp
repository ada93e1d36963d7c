/*
 * Builds a fresh tween sequence for each show and hide, joins the panel's slide and the menu's
 * fade so they run side by side, and suspends until the whole sequence ends. Without a tween
 * engine both routines finish at once and leave position and alpha untouched.
 */
#include "kit/ui/SettingsMenu.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace kit {

engine::Routine SettingsMenu::AnimateIn() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) co_return;
    engine::Sequence seq = tweens->NewSequence();
    if (container) {
        // The slide starts from wherever the panel stands, so it is first put at the hidden
        // position.
        container->SetAnchoredPosition({0.0f, HiddenY});
        seq.Join(engine::AnchorPosY(*tweens, *container, 0.0f, 0.5f).SetEase(engine::Ease::OutBack));
    }
    if (canvasGroup) seq.Join(engine::Fade(*tweens, *canvasGroup, 1.0f, 0.25f).SetFrom(0.0f));
    // Unscaled time lets the menu finish its animation even while the game's time scale is 0.
    seq.SetUnscaledTime();
    co_await seq.WaitForCompletion();
}

engine::Routine SettingsMenu::AnimateOut() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) co_return;
    engine::Sequence seq = tweens->NewSequence();
    if (container) {
        // An interrupted show can leave the panel part way; the slide out starts from the resting
        // place regardless.
        container->SetAnchoredPosition({0.0f, 0.0f});
        seq.Join(engine::AnchorPosY(*tweens, *container, HiddenY, 0.5f).SetEase(engine::Ease::InBack));
    }
    if (canvasGroup) seq.Join(engine::Fade(*tweens, *canvasGroup, 0.0f, 0.25f));
    seq.SetUnscaledTime();
    co_await seq.WaitForCompletion();
}

void SettingsMenu::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<SettingsMenu, Menu>(
         "SettingsMenu",
         "The settings menu: a panel that slides in with the music and sound switches and the links.")
        .BS_FIELD(container, "The panel that slides.");
}

}  // namespace kit
