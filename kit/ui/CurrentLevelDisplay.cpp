/*
 * Writes one number from the levels manager into a text display each time the component is
 * enabled. The type field picks which of two counters is read and whether one is added to it.
 * Nothing here listens for changes, so a counter that moves while the display is enabled shows
 * only after the next enable. The same enum also gives the display its name, through a static name
 * table.
 */
#include "kit/ui/CurrentLevelDisplay.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/modules/levels/LevelsManager.h"

namespace kit {

// The argument only selects the overload for this enum; its value is not read. The table is
// static, so the returned reference stays valid after the call.
const engine::EnumTable<CurrentLevelType>& NameTable(CurrentLevelType) {
    using E = CurrentLevelType;
    static constexpr engine::EnumEntry<E> names[] = {{E::CurrentLevel, "CurrentLevel"},
                                                     {E::NextLevel, "NextLevel"},
                                                     {E::CurrentContinuesLevel, "CurrentContinuesLevel"},
                                                     {E::NextContinuesLevel, "NextContinuesLevel"}};
    static constexpr engine::EnumTable<E> table("CurrentLevelType", names);
    return table;
}

const char* ToString(CurrentLevelType type) {
    return NameTable(type).NameOf(type);
}

void CurrentLevelDisplay::OnEnable() {
    BaseDisplay::OnEnable();
    LevelsManager* levels = LevelsManager::Instance();
    // Without the manager the text stays as the base class left it.
    if (!levels) {
        engine::Log::Warning("CurrentLevelDisplay on " + gameObject().Path() + ": no level-progress module");
        return;
    }
    // The index is shown as it is: at 4, CurrentLevel prints 4 and NextLevel 5. The enum skips the
    // value 2, and a value without a case leaves the text alone.
    switch (type) {
        case CurrentLevelType::CurrentLevel:
            UpdateText(std::to_string(levels->CurrentLevelIndex()));
            break;
        case CurrentLevelType::NextLevel:
            UpdateText(std::to_string(levels->CurrentLevelIndex() + 1));
            break;
        case CurrentLevelType::CurrentContinuesLevel:
            UpdateText(std::to_string(levels->CurrentContinuesLevelIndex()));
            break;
        case CurrentLevelType::NextContinuesLevel:
            UpdateText(std::to_string(levels->CurrentContinuesLevelIndex() + 1));
            break;
    }
}

std::string CurrentLevelDisplay::GetDisplayName() const {
    return std::string("LevelDisplay => ") + ToString(type);
}

void CurrentLevelDisplay::Register(engine::TypeRegistry& r) {
    // Content knows this field as "levelType" although the member is called type, so renaming the
    // member is harmless but changing the string is not.
    r.RegisterComponent<CurrentLevelDisplay, BaseDisplay>(
         "CurrentLevelDisplay", "Shows one of the level counters, refreshed each time it is enabled.")
        .Field("levelType", &CurrentLevelDisplay::type,
               "Which counter: the level played in the cycle, or the ever-growing level number the player "
               "sees.");
}

}  // namespace kit
