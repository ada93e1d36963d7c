#pragma once
// Level progress: the level to play (cycling through the authored levels) and the player's ever-growing
// level number, both saved.
//
// Progress that cannot be played (an edited or old save: a level index outside 1..levelsCount, a
// running number below 1, a counter saved as a float) is put right when it is loaded, saved so, and
// logged in one line; the next start finds it right and says nothing.
#include <cstdint>
#include <string>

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
    /// Loads both counters (1 when nothing is saved), putting right progress that cannot be played.
    void Setup(TarvelManager* manager) override;
    /// Writes both counters if they changed.
    void Save() override;
    void OnDestroy() override;

    /// Advances both counters (the level index wraps to 1 past levelsCount) and saves at once.
    void WinCurrentLevel();
    /// Makes the cycle the `available` levels the level manager `owner` can build: a levelsCount that
    /// differs is replaced (logged once, as the content fault it is) and the level index put right for
    /// the new cycle. Levels past the list would otherwise replay level 1, and levels the count leaves
    /// out would never be reached.
    void MatchLevelCount(int32_t available, const std::string& owner);

    int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
    int32_t CurrentContinuesLevelIndex() const { return _currentContinuesLevelIndex; }
    /// CurrentLevelIndex + 1, without wrapping (held at the top of the 32-bit range).
    int32_t NextLevelIndex() const { return Next(_currentLevelIndex); }
    int32_t NextContinuesLevelIndex() const { return Next(_currentContinuesLevelIndex); }

    static void Register(engine::TypeRegistry& registry);

private:
    static int32_t Next(int32_t index) { return index < INT32_MAX ? index + 1 : index; }
    /// Brings both counters inside their ranges; `why` names what was wrong in what was loaded.
    void PutRight(std::string why);

    static inline LevelsManager* s_instance = nullptr;
    TarvelManager* _tarvelManager = nullptr;
    int32_t _currentLevelIndex = 1;
    int32_t _currentContinuesLevelIndex = 1;
    bool _hasChanged = false;
};

}  // namespace kit
