#include "kit/ui/MenuButton.h"

#include "kit/ui/Menu.h"
#include "kit/ui/MenuManager.h"

namespace kit {

using Type = MenuButton::MenuButtonType;

const char* ToString(Type type) {
    switch (type) {
        case Type::Custom:
            return "Custom";
        case Type::CloseMe:
            return "CloseMe";
    }
    return "";
}

std::string MenuButton::GetButtonName() const {
    if (menuButtonType != Type::Custom) return std::string("Menu Button - ") + ToString(menuButtonType);
    std::string name = "Button";
    if (!toOpen.empty() && !toOpen[0].empty()) name += " - Open => " + toOpen[0];
    if (!toClose.empty() && !toClose[0].empty()) name += " - Close => " + toClose[0];
    return name;
}

void MenuButton::Click() {
    SimpleButton::Click();
    MenuManager* manager = MenuManager::Instance();
    if (!manager) return;
    if (menuButtonType == Type::CloseMe) {
        if (Menu* menu = GetComponentInParent<Menu>()) manager->ActivateMenu(menu, false, true, 0.0f, {});
        return;
    }
    if (menuButtonType != Type::Custom) return;
    for (const std::string& name : toOpen)
        if (!name.empty()) manager->TryOpen(name, true, 0.0f, {});
    for (const std::string& name : toClose)
        if (!name.empty()) manager->TryClose(name, true, 0.0f, {});
}

}  // namespace kit
