/*
 * Fades a screen in and out by tweening the alpha of its canvas group, on top of the showing and
 * hiding done by Widget. The manager hands itself over in SetupMenu, and the group is looked up
 * when the menu is created. Both animation routines and ClearAnimation work on that one group, and
 * do nothing to it when the group is missing.
 */
#include "kit/ui/Menu.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace kit {

void Menu::FindCanvasGroup() {
    // A group set in content wins over the one on the menu's own object.
    if (canvasGroup) return;
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        engine::Log::Warning("Menu \"" + menuName + "\" (" + gameObject().Path() +
                             ") has no CanvasGroup: it shows and hides without fading");
}

void Menu::OnCreate() {
    FindCanvasGroup();
}

void Menu::SetupMenu(MenuManager* menuManager) {
    _menuManager = menuManager;
    if (resetPos)
        if (auto* rect = GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
}

void Menu::SetActive(bool value, bool withAnimation, std::function<void()> doneCallback) {
    // Done before the base class shows the menu, so it is already on top when it appears. Hiding
    // leaves the sibling order alone.
    if (setAsLastChild && value) transform().SetAsLastSibling();
    Widget::SetActive(value, withAnimation, std::move(doneCallback));
}

void Menu::ClearAnimation(bool) {
    if (!canvasGroup) return;
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>()) tweens->Kill(*canvasGroup, false);
    // A fade killed halfway would leave the group partly transparent, so alpha is set to full
    // whichever way it was going.
    canvasGroup->SetAlpha(1.0f);
}

engine::Routine Menu::AnimateIn() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    // Ending at once lets whoever awaits the routine carry on without a fade.
    if (!canvasGroup || !tweens) co_return;
    engine::Tween fade =
        engine::Fade(*tweens, *canvasGroup, 1.0f, animationDuration).SetFrom(0.0f).SetUnscaledTime();
    co_await fade.WaitForCompletion();
}

engine::Routine Menu::AnimateOut() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!canvasGroup || !tweens) co_return;
    // The fade starts from 1 whatever the alpha is now, so a menu closed at 0.4 jumps to full
    // before it fades.
    engine::Tween fade =
        engine::Fade(*tweens, *canvasGroup, 0.0f, animationDuration).SetFrom(1.0f).SetUnscaledTime();
    // The routine stays unfinished until the fade ends, so code awaiting it can hide the object
    // afterwards without cutting the fade short.
    co_await fade.WaitForCompletion();
}

void Menu::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Menu, Widget>(
         "Menu", "A screen of the UI the menu manager opens and closes by name, fading in and out.")
        .BS_FIELD(menuName, "The name the menu manager and menu buttons open it by.")
        .BS_FIELD(resetPos, "Move the menu to anchored position (0, 0) when the manager sets it up.")
        .BS_FIELD(setAsLastChild, "When shown, move it last among its siblings so it draws over them.")
        .BS_FIELD(animationDuration, "How long the fade in and out lasts.", "s")
        .BS_FIELD(canvasGroup, "The group faded; the one on the menu's object when not set.");
}

}  // namespace kit
