#pragma once
// Shows one of the level counters of the level-progress module, refreshed each time it is enabled.
#include <cstdint>

#include "engine/core/EnumTable.h"

#include "kit/ui/BaseDisplay.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

enum class CurrentLevelType : int32_t {
    CurrentLevel = 0,
    NextLevel = 1,
    CurrentContinuesLevel = 3,
    NextContinuesLevel = 4,
};

class CurrentLevelDisplay : public BaseDisplay {
public:
    CurrentLevelType type = CurrentLevelType::CurrentLevel;

    void OnEnable() override;
    /// "LevelDisplay => {type}".
    std::string GetDisplayName() const override;

    static void Register(engine::TypeRegistry& registry);
};

/// The names content and messages use for the values.
const engine::EnumTable<CurrentLevelType>& NameTable(CurrentLevelType);

/// The enumerator's name ("NextLevel"), or "" for a value outside the table.
const char* ToString(CurrentLevelType type);

}  // namespace kit
