#include "kit/core/GameActionEvent.h"

#include "engine/core/Log.h"
#include "kit/core/TarvelManager.h"

namespace kit {

namespace {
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

const char* ToString(GameAction action) {
    switch (action) {
        case GameAction::EndGame:
            return "EndGame";
        case GameAction::StartGame:
            return "StartGame";
        case GameAction::LoseGame:
            return "LoseGame";
        case GameAction::WinGame:
            return "WinGame";
        case GameAction::ReloadGame:
            return "ReloadGame";
        case GameAction::Pause:
            return "Pause";
        case GameAction::UnPause:
            return "UnPause";
        case GameAction::SceneLoaded:
            return "SceneLoaded";
        case GameAction::Save:
            return "Save";
    }
    return "Unknown";
}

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
    if (!List().ForEach("GameActionEvent", [&](IGameActionListener* l) { l->OnGameAction(action); })) return;
    if (useDebug && TarvelManager::UseDebug())
        engine::Log::Info(std::string("Action => <color=White>") + ToString(action) + "</Color>");
}

}  // namespace kit
