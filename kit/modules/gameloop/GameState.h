#pragma once
// The state of one game and the game-state bus that carries its changes to the state panels.
#include <cstdint>

#include "engine/core/EnumTable.h"
#include "engine/core/Subscription.h"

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
    /// Ends every subscription (each then ends as a no-op); the remembered old state goes back to None.
    static void Reset();
    /// Calls `listener` with every change from now on until the subscription ends, in the order of
    /// subscribing; a listener that is an engine object (a component) is skipped once it is destroyed.
    static engine::Subscription Subscribe(IGameStateListener& listener);
    /// Calls every listener with (newState, oldState), logs "New State => ... Old State => ..." when
    /// `useDebug` and the root manager's debug switch are on, then remembers newState as the old state.
    /// A listener subscribed or ended by a listener hears from the next change on.
    static void Trigger(GameState newState, bool useDebug);
    static GameState OldState();
};

}  // namespace kit
