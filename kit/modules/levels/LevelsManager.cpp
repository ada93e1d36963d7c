#include "kit/modules/levels/LevelsManager.h"

#include <cmath>
#include <limits>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"

namespace kit {

namespace {

// A counter as saved. An integer is taken as it is; a float (the save of an older build, or an edited
// one) is taken toward zero and held to the 32-bit range, and `why` says so; anything else gives 1.
int32_t LoadCounter(const char* key, std::string& why) {
    const float f = engine::SaveStore::LoadFloat(key, std::numeric_limits<float>::quiet_NaN());
    if (std::isnan(f)) return engine::SaveStore::LoadInt(key, 1);
    why += std::string(why.empty() ? "" : ", ") + key + " saved as the float " + std::to_string(f);
    if (f >= 2147483647.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

}  // namespace

void LevelsManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    s_instance = this;
    std::string why;
    _currentLevelIndex = LoadCounter(CurrentLevelIndexStoreKey, why);
    _currentContinuesLevelIndex = LoadCounter(CurrentContinuesLevelIndexStoreKey, why);
    _hasChanged = false;
    PutRight(std::move(why));
}

void LevelsManager::MatchLevelCount(int32_t available, const std::string& owner) {
    if (available < 1 || available == levelsCount) return;
    engine::Log::Error(engine::Log::Named("LevelsManager", gameObject().Name()) + ": levelsCount " +
                       std::to_string(levelsCount) + " is not the " + std::to_string(available) +
                       " levels of " + owner + "; the cycle is those " + std::to_string(available));
    levelsCount = available;
    PutRight({});
}

void LevelsManager::PutRight(std::string why) {
    const int32_t index = _currentLevelIndex, running = _currentContinuesLevelIndex;
    if (_currentLevelIndex < 1 || _currentLevelIndex > levelsCount) _currentLevelIndex = 1;
    // The running number has come at least as far as the level being played.
    if (_currentContinuesLevelIndex < 1) _currentContinuesLevelIndex = _currentLevelIndex;
    if (index == _currentLevelIndex && running == _currentContinuesLevelIndex && why.empty()) return;
    engine::Log::Warning("LevelsManager: saved progress put right (" +
                         (why.empty() ? std::string("outside 1..") + std::to_string(levelsCount) : why) +
                         "): level " + std::to_string(index) + " -> " + std::to_string(_currentLevelIndex) +
                         ", running level " + std::to_string(running) + " -> " +
                         std::to_string(_currentContinuesLevelIndex));
    // Written back at once, so the fault is met and logged on one start only.
    _hasChanged = true;
    Save();
}

void LevelsManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void LevelsManager::WinCurrentLevel() {
    _hasChanged = true;
    // Written so that a saved counter at the top of the 32-bit range never overflows.
    _currentContinuesLevelIndex = Next(_currentContinuesLevelIndex);
    _currentLevelIndex = _currentLevelIndex >= levelsCount ? 1 : _currentLevelIndex + 1;
    Save();
    // A win must survive a killed process: commit now rather than at the next periodic commit.
    engine::SaveStore::Commit();
}

void LevelsManager::Save() {
    if (!_hasChanged) return;
    engine::SaveStore::SaveInt(CurrentLevelIndexStoreKey, _currentLevelIndex);
    engine::SaveStore::SaveInt(CurrentContinuesLevelIndexStoreKey, _currentContinuesLevelIndex);
    _hasChanged = false;
}

void LevelsManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<LevelsManager>(
         "LevelsManager",
         "The level-progress module: the level being played, cycling through the authored levels, and the "
         "ever-growing level number the player sees; both are saved.")
        .BS_FIELD(levelsCount,
                  "How many levels the cycle has; after the last one the cycle starts again at 1. Must be "
                  "the length of the level manager's list.",
                  "levels")
        .Range(1, 10000)
        .BS_METHOD(WinCurrentLevel);
}

}  // namespace kit
