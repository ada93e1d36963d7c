#include "kit/modules/gameloop/GameState.h"

#include <string>

#include "engine/core/Log.h"
#include "kit/core/TarvelManager.h"

namespace kit {

namespace {
struct Bus {
    ListenerList<IGameStateListener> listeners;
    GameState oldState = GameState::None;
};
Bus& TheBus() {
    static Bus bus;
    return bus;
}
}  // namespace

const char* ToString(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::PreGame:
            return "PreGame";
        case GameState::InGame:
            return "InGame";
        case GameState::Win:
            return "Win";
        case GameState::Lose:
            return "Lose";
        case GameState::UndefinedResult:
            return "UndefinedResult";
    }
    return "Unknown";
}

void GameStateEvent::Reset() {
    TheBus().listeners.Reset();
    TheBus().oldState = GameState::None;
}
void GameStateEvent::AddListener(IGameStateListener* listener) {
    TheBus().listeners.Add(listener);
}
void GameStateEvent::RemoveListener(IGameStateListener* listener) {
    TheBus().listeners.Remove(listener);
}
GameState GameStateEvent::OldState() {
    return TheBus().oldState;
}
const ListenerList<IGameStateListener>& GameStateEvent::Listeners() {
    return TheBus().listeners;
}

void GameStateEvent::Trigger(GameState newState, bool useDebug) {
    Bus& bus = TheBus();
    GameState old = bus.oldState;
    if (!bus.listeners.ForEach("GameStateEvent",
                               [&](IGameStateListener* l) { l->OnGameStateChanged(newState, old); }))
        return;
    if (useDebug && TarvelManager::UseDebug())
        engine::Log::Info(std::string("New State => <color=White>") + ToString(newState) +
                          "</Color> Old State => <color=White>" + ToString(old) + "</Color>");
    bus.oldState = newState;
}

}  // namespace kit
