#include "kit/ui/CurrentLevelDisplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/modules/levels/LevelsManager.h"

namespace kit {

const char* ToString(CurrentLevelType type) {
    switch (type) {
        case CurrentLevelType::CurrentLevel:
            return "CurrentLevel";
        case CurrentLevelType::NextLevel:
            return "NextLevel";
        case CurrentLevelType::CurrentContinuesLevel:
            return "CurrentContinuesLevel";
        case CurrentLevelType::NextContinuesLevel:
            return "NextContinuesLevel";
    }
    return "";
}

void CurrentLevelDisplay::OnEnable() {
    BaseDisplay::OnEnable();
    LevelsManager* levels = LevelsManager::Instance();
    if (!levels) {
        engine::Log::Warning("CurrentLevelDisplay on " + gameObject().Path() + ": no level-progress module");
        return;
    }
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

}  // namespace kit
