/*
 * Turns a click into requests to the menu manager. A CloseMe button closes the nearest Menu found
 * through its parents, while a Custom button goes through its two lists of names. The requests are
 * animated, have no delay and report nothing back. The button also builds a descriptive name from
 * the same settings.
 */
#include "kit/ui/MenuButton.h"

#include "engine/content/TypeRegistry.h"
#include "kit/ui/Menu.h"
#include "kit/ui/MenuManager.h"

namespace kit {

using Type = MenuButton::MenuButtonType;

const engine::EnumTable<MenuButton::MenuButtonType>& NameTable(MenuButton::MenuButtonType) {
    using E = MenuButton::MenuButtonType;
    static constexpr engine::EnumEntry<E> names[] = {{E::Custom, "Custom"}, {E::CloseMe, "CloseMe"}};
    static constexpr engine::EnumTable<E> table("MenuButtonType", names);
    return table;
}

const char* ToString(Type type) {
    return NameTable(type).NameOf(type);
}

// Only the first entry of each list is named: opening "Shop" and "Map" and closing "Main" gives
// "Button - Open => Shop - Close => Main". With both first entries empty the result is just
// "Button".
std::string MenuButton::GetButtonName() const {
    if (menuButtonType != Type::Custom) return std::string("Menu Button - ") + ToString(menuButtonType);
    std::string name = "Button";
    if (!toOpen.empty() && !toOpen[0].empty()) name += " - Open => " + toOpen[0];
    if (!toClose.empty() && !toClose[0].empty()) name += " - Close => " + toClose[0];
    return name;
}

void MenuButton::Click() {
    // The base click comes before the manager check, so it still happens when there is no manager.
    SimpleButton::Click();
    MenuManager* manager = MenuManager::Instance();
    if (!manager) return;
    if (menuButtonType == Type::CloseMe) {
        if (Menu* menu = GetComponentInParent<Menu>()) manager->ActivateMenu(menu, false, true, 0.0f, {});
        return;
    }
    if (menuButtonType != Type::Custom) return;
    // All openings are requested before the first closing, so a name in both lists is opened and
    // then told to close.
    for (const std::string& name : toOpen)
        if (!name.empty()) manager->TryOpen(name, true, 0.0f, {});
    for (const std::string& name : toClose)
        if (!name.empty()) manager->TryClose(name, true, 0.0f, {});
}

void MenuButton::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<MenuButton, SimpleButton>("MenuButton",
                                                  "A button that opens and closes menus by name.")
        .BS_FIELD(menuButtonType, "What a tap does: open the listed menus, close them, or both.")
        .BS_FIELD(toOpen, "Names of the menus opened.")
        .BS_FIELD(toClose, "Names of the menus closed, after the openings.");
}

}  // namespace kit
