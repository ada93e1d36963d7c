#pragma once
// A button that opens and closes menus by name, or closes the menu it sits on, without code.
#include <cstdint>

#include <string>
#include <vector>
#include "engine/core/EnumTable.h"

#include "kit/ui/SimpleButton.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class MenuButton : public SimpleButton {
public:
    enum class MenuButtonType : int32_t { Custom = 1, CloseMe = 2 };

    MenuButtonType menuButtonType = MenuButtonType::Custom;
    /// Names of menus to open (empty entries are skipped).
    std::vector<std::string> toOpen{"", ""};
    /// Names of menus to close, after the openings.
    std::vector<std::string> toClose{"", ""};

    /// "Button - Open => X - Close => Y" for Custom, "Menu Button - CloseMe" otherwise.
    std::string GetButtonName() const override;
    void Click() override;

    static void Register(engine::TypeRegistry& registry);
};

/// The names content and messages use for the values.
const engine::EnumTable<MenuButton::MenuButtonType>& NameTable(MenuButton::MenuButtonType);

/// The enumerator's name ("CloseMe"), or "" for a value outside the table.
const char* ToString(MenuButton::MenuButtonType type);

}  // namespace kit
