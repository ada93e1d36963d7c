/*
 * Keeps one process-wide bus that hands each state change to the listeners together with the state
 * before it. The bus remembers that earlier state itself, so callers of Trigger pass only the new
 * one, and Reset must separate one scene's game from the next.
 */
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
// Built on first use, so it is ready however early a caller registers.
Bus& TheBus() {
    static Bus bus;
    return bus;
}
}  // namespace

const engine::EnumTable<GameState>& NameTable(GameState) {
    using E = GameState;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::None, "None"}, {E::PreGame, "PreGame"}, {E::InGame, "InGame"},
        {E::Win, "Win"},   {E::Lose, "Lose"},       {E::UndefinedResult, "UndefinedResult"}};
    static constexpr engine::EnumTable<E> table("GameState", names);
    return table;
}

const char* ToString(GameState state) {
    return NameTable(state).NameOf(state, "Unknown");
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
    // Copied before the calls, so each listener gets the same old state. After a Reset, a start
    // and a win arrive as (InGame, None) and (Win, InGame).
    GameState old = bus.oldState;
    // When ForEach returns false, nothing is logged and the remembered state stays as it was.
    if (!bus.listeners.ForEach("GameStateEvent",
                               [&](IGameStateListener* l) { l->OnGameStateChanged(newState, old); }))
        return;
    if (useDebug && TarvelManager::UseDebug())
        engine::Log::Info(std::string("New State => <color=White>") + ToString(newState) +
                          "</Color> Old State => <color=White>" + ToString(old) + "</Color>");
    bus.oldState = newState;
}

}  // namespace kit
