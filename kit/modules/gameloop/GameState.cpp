#include "kit/modules/gameloop/GameState.h"

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "kit/core/TarvelManager.h"

namespace kit {

namespace {
struct Bus {
    engine::Event<GameState, GameState> listeners;
    GameState oldState = GameState::None;
};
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
    TheBus().listeners.Clear();
    TheBus().oldState = GameState::None;
}
engine::Subscription GameStateEvent::Subscribe(IGameStateListener& listener) {
    auto call = [&listener](GameState newState, GameState oldState) {
        listener.OnGameStateChanged(newState, oldState);
    };
    if (const auto* owner = dynamic_cast<const engine::Object*>(&listener))
        return TheBus().listeners.Subscribe(*owner, call);
    return TheBus().listeners.Subscribe(call);
}
GameState GameStateEvent::OldState() {
    return TheBus().oldState;
}

void GameStateEvent::Trigger(GameState newState, bool useDebug) {
    Bus& bus = TheBus();
    const GameState old = bus.oldState;
    bus.listeners.Invoke(newState, old);
    if (useDebug && TarvelManager::UseDebug())
        engine::Log::Info(std::string("New State => <color=White>") + ToString(newState) +
                          "</Color> Old State => <color=White>" + ToString(old) + "</Color>");
    bus.oldState = newState;
}

}  // namespace kit
