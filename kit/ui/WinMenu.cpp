/*
 * Scales two named child labels up from zero when the menu comes in, and fades the menu through
 * its canvas group on the way in and out. OnCreate and AnimateIn both find the labels through
 * Child, so a missing one is warned about at creation and later skipped. Each animation is a
 * coroutine that builds a sequence on unscaled time and ends with it, or at once when there is no
 * TweenEngine.
 */
#include "kit/ui/WinMenu.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"

namespace kit {

// Looks at direct children only, not deeper ones; the first match wins, and null means there is
// none.
engine::Transform* WinMenu::Child(const char* name) const {
    for (engine::Transform* child : transform().Children())
        if (child->gameObject().Name() == name) return child;
    return nullptr;
}

void WinMenu::OnCreate() {
    Menu::OnCreate();
    for (const char* name : {WinLabelName, CollectedMoneyName})
        if (!Child(name))
            engine::Log::Warning("Win menu " + gameObject().Path() + " has no child named \"" + name +
                                 "\": it cannot pop it in");
}

engine::Routine WinMenu::AnimateIn() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) co_return;
    engine::Sequence seq = tweens->NewSequence();
    // Each label joins with a delay of its own: the second starts 0.5 s after the first one's start.
    const std::pair<const char*, float> labels[] = {{WinLabelName, 0.25f}, {CollectedMoneyName, 0.5f}};
    for (auto [name, delay] : labels) {
        engine::Transform* label = Child(name);
        if (!label) continue;
        seq.Join(tweens->LocalScale(*label, engine::Vec3::One, 0.25f)
                     .SetFrom(engine::Vector3(0.0f))
                     .SetEase(engine::Ease::OutBack)
                     .SetDelay(delay));
    }
    seq.SetUnscaledTime();
    // The fade runs beside the sequence, on the game's time.
    if (canvasGroup) engine::Fade(*tweens, *canvasGroup, 1.0f, 0.25f).SetFrom(0.0f);
    // Waits for the labels alone: the fade is not part of the sequence and may still be running
    // afterwards.
    co_await seq.WaitForCompletion();
}

engine::Routine WinMenu::AnimateOut() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) co_return;
    engine::Sequence seq = tweens->NewSequence();
    // Unlike the fade in, this one joins the sequence, so it runs on unscaled time and is waited
    // for.
    if (canvasGroup) seq.Join(engine::Fade(*tweens, *canvasGroup, 0.0f, 0.25f));
    seq.SetUnscaledTime();
    co_await seq.WaitForCompletion();
}

void WinMenu::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<WinMenu, Menu>("WinMenu",
                                       "The menu shown on a win: its \"Win Label\" and \"Collected Money\" "
                                       "children pop in one after the other.");
}

}  // namespace kit
