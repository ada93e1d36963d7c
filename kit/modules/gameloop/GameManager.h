#pragma once
// The game loop of one play scene: the current GameState, whether a game is running, the requests
// that move between states (start, win, lose, reload), the game timer, and the broadcasts of every
// change on the state bus and the action bus. A new one comes with each load of the play scene.
#include <memory>

#include "engine/core/Component.h"
#include "kit/core/StoreValue.h"
#include "kit/modules/gameloop/GameState.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class GamePauseManager;

class GameManager : public engine::Component {
public:
    static GameManager* Instance() { return s_instance; }

    /// Write refusal messages and request action-bus log lines.
    bool useDebug = true;
    /// Enable the Left Shift keyboard shortcuts (S, W, L, R, P).
    bool debugControl = true;
    /// The pause controller (on the same object).
    GamePauseManager* pauseManager = nullptr;

    GameManager();

    int ExecutionOrder() const override { return -150; }
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    virtual void OnCurrentStateChanged(GameState newState);
    virtual void OnIsGameOnChanged(bool isGameOn);
    /// Stops the game timer and lifts a pause, whatever the state.
    virtual void EndGame();
    /// PreGame -> InGame. False (and nothing changes) in any other state.
    virtual bool StartGame();
    /// InGame -> Win; advances and saves the level. False in any other state.
    virtual bool WinGame();
    /// InGame -> Lose. False in any other state.
    virtual bool LoseGame();
    /// Reloads the active scene through the scene loader; false when the loader refuses.
    virtual bool ReloadGame();

    /// Clears every wallet's current-game amount and every score.
    void ResetGameValues();

    // The requests with their results dropped, for authored events (which call no-argument methods).
    void StartGameFromEvent() { StartGame(); }
    void WinGameFromEvent() { WinGame(); }
    void LoseGameFromEvent() { LoseGame(); }
    void ReloadGameFromEvent() { ReloadGame(); }

    GamePauseManager* PauseManager() const { return pauseManager; }
    float StartGameAt() const { return _startGameAt; }
    float EndGameAt() const { return _endGameAt; }
    /// Seconds of game time of the running game, or of the last one once it ended.
    float GameElapsedTime() const;
    StoreValueSimple<bool>& IsGameOn() { return *_isGameOn; }
    const StoreValueSimple<bool>& IsGameOn() const { return *_isGameOn; }
    StoreValue<GameState>& CurrentGameState() { return *_currentGameState; }
    const StoreValue<GameState>& CurrentGameState() const { return *_currentGameState; }

    static void Register(engine::TypeRegistry& registry);

protected:
    float _startGameAt = 0.0f;
    float _endGameAt = 0.0f;
    // Made with the component; replaceable by subclasses.
    std::unique_ptr<StoreValueSimple<bool>> _isGameOn;
    std::unique_ptr<StoreValue<GameState>> _currentGameState;

private:
    float Now() const;
    static inline GameManager* s_instance = nullptr;
};

}  // namespace kit
