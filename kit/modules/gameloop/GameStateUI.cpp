/*
 * Drives the menus from two sources: the game-state bus, which calls OnGameStateChanged, and the
 * pause flag of the game's pause manager, which calls OnPauseChanged. Both are joined in OnEnable
 * and left in OnDisable. The menu manager is looked up once, in OnCreate; without it both handlers
 * return at once and no menu moves.
 */
#include "kit/modules/gameloop/GameStateUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/ui/MenuManager.h"

namespace kit {

void GameStateUI::OnCreate() {
    _menuManager = MenuManager::Instance();
    if (!_menuManager) engine::Log::Warning("GameStateUI on " + gameObject().Path() + ": no menu manager");
}

void GameStateUI::OnEnable() {
    GameStateEvent::AddListener(this);
    // The pause flag is reached through the current game loop, so the loop and its pause manager
    // must exist by the time this is enabled. If either is absent, the state menus still work but
    // the pause menu stays unlinked until the next enable.
    GameManager* game = GameManager::Instance();
    if (GamePauseManager* pause = game ? game->PauseManager() : nullptr)
        _pauseSubscription = pause->IsPaused().OnValueChanged.Subscribe(this, &GameStateUI::OnPauseChanged);
}

void GameStateUI::OnDisable() {
    GameStateEvent::RemoveListener(this);
    // The pause manager may be gone already when the scene is being unloaded: ending is then a no-op.
    _pauseSubscription.End();
}

void GameStateUI::OnGameStateChanged(GameState newState, GameState) {
    if (!_menuManager) return;
    switch (newState) {
        case GameState::PreGame:
            _menuManager->TryOpen(StartMenu, true, 0.0f, {});
            break;
        case GameState::InGame:
            _menuManager->TryOpen(GameMenu, true, 0.0f, {});
            _menuManager->TryClose(StartMenu, true, 0.0f, {});
            break;
        case GameState::Win:
            _menuManager->TryClose(GameMenu, true, 0.0f, {});
            _menuManager->TryOpen(WinMenu, true, 0.0f, {});
            break;
        case GameState::Lose:
            _menuManager->TryClose(GameMenu, true, 0.0f, {});
            _menuManager->TryOpen(LoseMenu, true, 0.0f, {});
            break;
        // None and UndefinedResult leave the menus as they are, so a game that goes from InGame to
        // UndefinedResult gets no closing of the game menu from here.
        default:
            break;
    }
}

void GameStateUI::OnPauseChanged(bool paused) {
    if (!_menuManager) return;
    if (paused)
        _menuManager->TryOpen(PauseMenu, true, 0.0f, {});
    else
        _menuManager->TryClose(PauseMenu, true, 0.0f, {});
}

void GameStateUI::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GameStateUI>("GameStateUI",
                                     "Opens the start, game, win and lose menus as the game's state changes, "
                                     "and the pause menu as it pauses.");
}

}  // namespace kit
