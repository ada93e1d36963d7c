#pragma once
// The game-action bus: a static list of listeners that the game loop and the root manager broadcast
// each GameAction to (ads and analytics listen here).
#include "kit/core/GameAction.h"
#include "kit/core/ListenerList.h"

namespace kit {

class GameActionEvent {
public:
    /// Replaces the listener list with a new, empty one.
    static void Reset();
    /// Appends the listener unless it is already there.
    static void AddListener(IGameActionListener* listener);
    /// Removes the listener if present.
    static void RemoveListener(IGameActionListener* listener);
    /// Calls OnGameAction on every listener in order; then, when `useDebug` and the root manager's
    /// debug switch are both on, logs "Action => <color=White>{action}</Color>".
    static void Trigger(GameAction action, bool useDebug);
    static const ListenerList<IGameActionListener>& Listeners();
};

}  // namespace kit
