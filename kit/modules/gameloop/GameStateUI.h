#pragma once
// Turns game-state changes and pause changes into menu changes: the start, game, win and lose menus
// follow the state, and the pause menu follows the pause.
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"
#include "kit/modules/gameloop/GameState.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class MenuManager;

class GameStateUI : public engine::Component, public IGameStateListener {
public:
    static constexpr const char* StartMenu = "Start";
    static constexpr const char* GameMenu = "Game";
    static constexpr const char* WinMenu = "Win";
    static constexpr const char* LoseMenu = "Lose";
    static constexpr const char* PauseMenu = "Pause";

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGameStateChanged(GameState newState, GameState oldState) override;

    static void Register(engine::TypeRegistry& registry);

private:
    void OnPauseChanged(bool paused);

    MenuManager* _menuManager = nullptr;
    engine::Subscription _pauseSubscription;
};

}  // namespace kit
