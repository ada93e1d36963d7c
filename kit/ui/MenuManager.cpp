/*
 * Keeps the UI's menus in a name lookup and passes show and hide requests on to them. Setup must
 * run first, because it fills the lookup and publishes the shared instance. The open and close
 * calls all end in the ActivateMenu overload that takes a pointer, which acts at once or starts a
 * routine that waits first. Names are resolved when the request is made, not when the delay ends.
 */
#include "kit/ui/MenuManager.h"

#include "engine/content/TypeRegistry.h"
#include "kit/ui/Menu.h"

namespace kit {

void MenuManager::Setup(UIManager* uiManager) {
    _uiManager = uiManager;
    s_instance = this;
    _menus = GetComponentsInChildren<Menu>(true);
    for (Menu* menu : _menus) {
        // emplace keeps an existing entry, so a second menu with the same name cannot be reached
        // by name, yet it is still set up and listed in Menus().
        _menusDictionary.emplace(menu->MenuName(), engine::Ref<Menu>(menu));
        menu->SetupMenu(this);
        // The object is switched directly rather than through Menu::SetActive, so nothing fades
        // during set-up. With no start menu the comparison fails for each menu and all are hidden.
        menu->gameObject().SetActive(menu == startMenu);
    }
}

void MenuManager::OnDestroy() {
    // Cleared only by its current owner, so destroying an older manager does not unset a newer
    // one.
    if (s_instance == this) s_instance = nullptr;
}

bool MenuManager::TryGetMenu(const std::string& menuName, Menu*& menu) const {
    auto it = _menusDictionary.find(menuName);
    // The entry may outlive its menu; a reference that has become null counts as not found.
    menu = it == _menusDictionary.end() ? nullptr : it->second.Get();
    return menu != nullptr;
}

void MenuManager::ActivateMenu(Menu* menu, bool value, bool useAnimation, float delay,
                               std::function<void()> onComplete) {
    // A request dropped here never calls onComplete, nor does one for an unknown name.
    if (!menu || !menu->IsAlive()) return;
    if (delay <= 0.0f) {
        menu->SetActive(value, useAnimation, std::move(onComplete));
        return;
    }
    StartRoutine(
        ActivateMenuWithDelay(engine::Ref<Widget>(menu), value, useAnimation, std::move(onComplete), delay));
}

void MenuManager::ActivateMenu(const std::string& menuName, bool value, bool useAnimation, float delay,
                               std::function<void()> onComplete) {
    Menu* menu = nullptr;
    if (TryGetMenu(menuName, menu)) ActivateMenu(menu, value, useAnimation, delay, std::move(onComplete));
}

void MenuManager::TryOpen(const std::string& menuName, bool useAnimation, float delay,
                          std::function<void()> onComplete) {
    ActivateMenu(menuName, true, useAnimation, delay, std::move(onComplete));
}

void MenuManager::TryClose(const std::string& menuName, bool useAnimation, float delay,
                           std::function<void()> onComplete) {
    ActivateMenu(menuName, false, useAnimation, delay, std::move(onComplete));
}

void MenuManager::TryOpen(Menu* menu, bool useAnimation, float delay, std::function<void()> onComplete) {
    ActivateMenu(menu, true, useAnimation, delay, std::move(onComplete));
}

void MenuManager::TryClose(Menu* menu, bool useAnimation, float delay, std::function<void()> onComplete) {
    ActivateMenu(menu, false, useAnimation, delay, std::move(onComplete));
}

// Static and with its arguments taken by value, so the waiting routine holds its own copies and
// needs nothing from the caller's stack.
engine::Routine MenuManager::ActivateMenuWithDelay(engine::Ref<Widget> menu, bool value, bool useAnimation,
                                                   std::function<void()> onComplete, float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    // The menu may be destroyed during the wait, so the reference is resolved only now.
    if (Widget* w = menu.Get()) w->SetActive(value, useAnimation, std::move(onComplete));
}

void MenuManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<MenuManager>(
         "MenuManager", "Finds the menus below it, sets them up, and opens and closes them by name.")
        .BS_FIELD(startMenu, "The menu shown after set-up; none shows none.");
}

}  // namespace kit
