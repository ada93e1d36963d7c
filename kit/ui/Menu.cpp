/*
 * Gives a Widget a fade through its canvas group. The group is looked up on creation, the manager
 * then calls SetupMenu(), and later SetActive() fixes the drawing order before handing over to
 * Widget. AnimateIn() and AnimateOut() are coroutines that finish when their fade does, or at once
 * when the group or the tween system is absent.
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
    // Reordered before the base call, so the menu is already on top when it starts to show. Hiding
    // leaves the order alone.
    if (setAsLastChild && value) transform().SetAsLastSibling();
    Widget::SetActive(value, withAnimation, std::move(doneCallback));
}

void Menu::ClearAnimation(bool) {
    if (!canvasGroup) return;
    if (auto* tweens = engine().GetSystem<engine::TweenEngine>()) tweens->Kill(*canvasGroup, false);
    // Alpha goes to 1 whichever way the fade was running: one stopped at 0.4 jumps to fully
    // opaque.
    canvasGroup->SetAlpha(1.0f);
}

engine::Routine Menu::AnimateIn() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!canvasGroup || !tweens) co_return;
    engine::Tween fade =
        engine::Fade(*tweens, *canvasGroup, 1.0f, animationDuration).SetFrom(0.0f).SetUnscaledTime();
    co_await fade.WaitForCompletion();
}

engine::Routine Menu::AnimateOut() {
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!canvasGroup || !tweens) co_return;
    // The group is left at alpha 0; AnimateIn() or ClearAnimation() brings it back to 1.
    engine::Tween fade =
        engine::Fade(*tweens, *canvasGroup, 0.0f, animationDuration).SetFrom(1.0f).SetUnscaledTime();
    co_await fade.WaitForCompletion();
}

void Menu::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Menu, Widget>("Menu")
        .BS_FIELD(menuName)
        .BS_FIELD(resetPos)
        .BS_FIELD(setAsLastChild)
        .BS_FIELD(animationDuration)
        .BS_FIELD(canvasGroup);
}

}  // namespace kit
