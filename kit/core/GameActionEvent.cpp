/*
 * Keeps the one listener list behind the static game-action bus; the public methods forward to it.
 */
#include "kit/core/GameActionEvent.h"

#include "engine/core/Log.h"
#include "kit/core/TarvelManager.h"

namespace kit {

namespace {
// The list is built on first use, so a call made during static initialisation still finds it
// constructed.
ListenerList<IGameActionListener>& List() {
    static ListenerList<IGameActionListener> list;
    return list;
}
}  // namespace

namespace detail {
void ReportListenersChanged(const char* bus) {
    engine::Log::Error(std::string(bus) +
                       ": the listener list was changed during a broadcast; the broadcast stops here");
}
}  // namespace detail

void GameActionEvent::Reset() {
    List().Reset();
}
void GameActionEvent::AddListener(IGameActionListener* listener) {
    List().Add(listener);
}
void GameActionEvent::RemoveListener(IGameActionListener* listener) {
    List().Remove(listener);
}
const ListenerList<IGameActionListener>& GameActionEvent::Listeners() {
    return List();
}

void GameActionEvent::Trigger(GameAction action, bool useDebug) {
    // A false result means a listener changed the list, even by a Reset, so the log line is
    // dropped too.
    if (!List().ForEach("GameActionEvent", [&](IGameActionListener* l) { l->OnGameAction(action); })) return;
    if (useDebug && TarvelManager::UseDebug())
        engine::Log::Info(std::string("Action => <color=White>") + ToString(action) + "</Color>");
}

}  // namespace kit
