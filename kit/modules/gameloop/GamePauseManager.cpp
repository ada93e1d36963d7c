#include "kit/modules/gameloop/GamePauseManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "kit/core/GameActionEvent.h"
#include "kit/core/TarvelTimeManager.h"
#include "kit/modules/gameloop/GameManager.h"

namespace kit {

namespace {
// The pause controller freezes time through the time module when there is one; a scene started
// without the root manager still pauses through the engine.
void ApplyTimeScale(engine::Engine& e, float scale) {
    if (TarvelTimeManager* time = TarvelTimeManager::Instance())
        time->SetTimeScale(scale);
    else
        e.time().SetTimeScale(scale);
}
}  // namespace

void GamePauseManager::OnCreate() {
    if (!gameManager) gameManager = GetComponent<GameManager>();
}

void GamePauseManager::OnDestroy() {
    // A scene may be left while paused without the game loop ending the game (a load by another
    // module): the freeze this controller applied would otherwise outlive it.
    if (_isPaused.Value()) ApplyTimeScale(engine(), TarvelTimeManager::MainTimeScale);
}

void GamePauseManager::OnFocusChanged(bool hasFocus) {
    if (!hasFocus && canPauseOnLoseFocus) SetPause(true);
}

bool GamePauseManager::CanPauseOrUnpause() const {
    return gameManager && gameManager->CurrentGameState().Value() == GameState::InGame;
}

bool GamePauseManager::CanPause() const {
    return CanPauseOrUnpause() && !_isPaused.Value();
}
bool GamePauseManager::CanUnPause() const {
    return CanPauseOrUnpause() && _isPaused.Value();
}

bool GamePauseManager::SetPause(bool pause) {
    if (!CanPauseOrUnpause()) return false;
    if (pause) {
        if (_isPaused.Value()) return false;
        _isPaused.SetValue(true);
        ApplyTimeScale(engine(), 0.0f);
        GameActionEvent::Trigger(GameAction::Pause, true);
        return true;
    }
    return EndPause();
}

bool GamePauseManager::EndPause() {
    if (!_isPaused.Value()) return false;
    _isPaused.SetValue(false);
    ApplyTimeScale(engine(), 1.0f);
    GameActionEvent::Trigger(GameAction::UnPause, true);
    return true;
}

void GamePauseManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GamePauseManager>(
         "GamePauseManager",
         "Pauses and resumes the game: time stands still while paused, and listeners hear of it.")
        .BS_FIELD(canPauseOnLoseFocus,
                  "Pause when the application loses focus (regaining it does not resume).")
        .BS_FIELD(gameManager, "The game loop; the one on the same object when not set.")
        .Method("Pause", &GamePauseManager::PauseFromEvent)
        .Method("UnPause", &GamePauseManager::UnPauseFromEvent);
}

}  // namespace kit
