#include "game/ui/GameUI.h"

#include "engine/content/TypeRegistry.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/ui/Bar.h"

namespace game {

void GameUI::OnCreate() {
    LevelManager* manager = LevelManager::Instance();
    if (!manager) return;
    _levelChanged = manager->OnCurrentLevelChanged.Subscribe(this, &GameUI::OnCurrentLevelChanged);
    if (Level* level = manager->CurrentLevel()) OnCurrentLevelChanged(level);
}

void GameUI::OnCurrentLevelChanged(Level* level) {
    _currentLevel = level;
    _progress = level ? level->OnMainAdjectiveChanged.Subscribe(this, &GameUI::OnMainAdjectiveChanged)
                      : engine::Subscription();
    Refresh();
}

void GameUI::OnMainAdjectiveChanged(int32_t) {
    Refresh();
}

void GameUI::Refresh() {
    const Level* level = _currentLevel.Get();
    // With no level the bar keeps its last value.
    if (bar && level) bar->SetCurrentValue(level->GetMainAdjectiveRatio());
}

void GameUI::OnDisable() {
    // Only the level manager's event: the level followed keeps reaching the bar while the HUD is
    // hidden, so it is right when shown again.
    _levelChanged.End();
}

void GameUI::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GameUI>("GameUI", "The in-game HUD: drives the progress bar from the current goal.")
        .BS_FIELD(bar, "The bar it drives.");
}

}  // namespace game
