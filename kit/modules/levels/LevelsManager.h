#pragma once
// Level progress: the level to play (cycling through the authored levels) and the player's ever-growing
// level number, both saved.
#include <cstdint>

#include "engine/core/Component.h"
#include "kit/core/ISave.h"
#include "kit/core/ISetup.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class LevelsManager : public engine::Component, public ISetup, public ISave {
public:
    static constexpr const char* CurrentLevelIndexStoreKey = "CurrentLevelIndexStoreKey";
    static constexpr const char* CurrentContinuesLevelIndexStoreKey = "CurrentContinuesLevelIndexStoreKey";

    static LevelsManager* Instance() { return s_instance; }

    /// Number of levels in the cycle.
    int32_t levelsCount = 10;

    TarvelManager* GetTarvelManager() const override { return _tarvelManager; }
    /// Loads both counters (1 when nothing is saved).
    void Setup(TarvelManager* manager) override;
    /// Writes both counters if they changed.
    void Save() override;
    void OnDestroy() override;

    /// Advances both counters (the level index wraps to 1 past levelsCount) and saves at once.
    void WinCurrentLevel();

    int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
    int32_t CurrentContinuesLevelIndex() const { return _currentContinuesLevelIndex; }
    /// CurrentLevelIndex + 1, without wrapping (held at the top of the 32-bit range).
    int32_t NextLevelIndex() const { return Next(_currentLevelIndex); }
    int32_t NextContinuesLevelIndex() const { return Next(_currentContinuesLevelIndex); }

    /// Registers the authored fields with the content registry.
    static void Register(engine::TypeRegistry& registry);

private:
    static int32_t Next(int32_t index) { return index < INT32_MAX ? index + 1 : index; }

    static inline LevelsManager* s_instance = nullptr;
    TarvelManager* _tarvelManager = nullptr;
    int32_t _currentLevelIndex = 1;
    int32_t _currentContinuesLevelIndex = 1;
    bool _hasChanged = false;
};

}  // namespace kit
