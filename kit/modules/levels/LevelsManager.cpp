#include "kit/modules/levels/LevelsManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/save/SaveStore.h"

namespace kit {

void LevelsManager::Setup(TarvelManager* manager) {
    _tarvelManager = manager;
    s_instance = this;
    _currentLevelIndex = engine::SaveStore::LoadInt(CurrentLevelIndexStoreKey, 1);
    _currentContinuesLevelIndex = engine::SaveStore::LoadInt(CurrentContinuesLevelIndexStoreKey, 1);
    _hasChanged = false;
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
    r.RegisterComponent<LevelsManager>("LevelsManager")
        .BS_FIELD(levelsCount)
        .Range(1, 10000)
        .BS_METHOD(WinCurrentLevel);
}

}  // namespace kit
