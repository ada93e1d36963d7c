#include "game/ui/GameUI.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/ui/Bar.h"

namespace game {

void GameUI::OnCreate() {
    LevelManager* manager = LevelManager::Instance();
    if (!manager) return;
    _levelManager = manager;
    manager->OnCurrentLevelChanged.Add(this, &GameUI::OnCurrentLevelChanged);
    if (Level* level = manager->CurrentLevel()) OnCurrentLevelChanged(level);
}

void GameUI::OnCurrentLevelChanged(Level* level) {
    Unfollow();
    _currentLevel = level;
    if (level) level->OnMainAdjectiveChanged.Add(this, &GameUI::OnMainAdjectiveChanged);
    Refresh();
}

void GameUI::OnMainAdjectiveChanged(int32_t) {
    Refresh();
}

void GameUI::Refresh() {
    const Level* level = _currentLevel.Get();
    if (bar && level) bar->SetCurrentValue(level->GetMainAdjectiveRatio());
}

void GameUI::Unfollow() {
    if (Level* level = _currentLevel.Get())
        level->OnMainAdjectiveChanged.Remove(this, &GameUI::OnMainAdjectiveChanged);
    _currentLevel.Reset();
}

void GameUI::OnDisable() {
    // Only the level manager's event: the level followed keeps reaching the bar while the HUD is
    // hidden, so it is right when shown again.
    if (LevelManager* manager = _levelManager.Get())
        manager->OnCurrentLevelChanged.Remove(this, &GameUI::OnCurrentLevelChanged);
    _levelManager.Reset();
}

void GameUI::OnDestroy() {
    Unfollow();
}

void GameUI::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GameUI>("GameUI", "The in-game HUD: drives the progress bar from the current goal.")
        .BS_FIELD(bar, "The bar it drives.");
}

}  // namespace game
