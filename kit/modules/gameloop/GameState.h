#pragma once
// The state of one game and the game-state bus that carries its changes to the state panels.
#include <cstdint>

#include "engine/core/EnumTable.h"
#include "kit/core/ListenerList.h"

namespace kit {

enum class GameState : int32_t {
    None = 0,
    PreGame = 1,
    InGame = 2,
    Win = 3,
    Lose = 4,
    UndefinedResult = 5,
};

/// The names logs and content use for the states.
const engine::EnumTable<GameState>& NameTable(GameState);
/// The enumerator's name ("InGame").
const char* ToString(GameState state);

class IGameStateListener {
public:
    virtual ~IGameStateListener() = default;
    virtual void OnGameStateChanged(GameState newState, GameState oldState) = 0;
};

class GameStateEvent {
public:
    /// New empty listener list; the remembered old state goes back to None.
    static void Reset();
    static void AddListener(IGameStateListener* listener);
    static void RemoveListener(IGameStateListener* listener);
    /// Calls every listener with (newState, oldState), logs "New State => ... Old State => ..." when
    /// `useDebug` and the root manager's debug switch are on, then remembers newState as the old state.
    static void Trigger(GameState newState, bool useDebug);
    static GameState OldState();
    static const ListenerList<IGameStateListener>& Listeners();
};

}  // namespace kit
