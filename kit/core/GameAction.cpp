/*
 * Gives the GameAction enumerators their text names through one constant table, which ToString
 * reads.
 */
#include "kit/core/GameAction.h"

namespace kit {

// The parameter has no name because only its type matters: it picks this enum's overload.
const engine::EnumTable<GameAction>& NameTable(GameAction) {
    using E = GameAction;
    static constexpr engine::EnumEntry<E> names[] = {
        {E::EndGame, "EndGame"}, {E::StartGame, "StartGame"},     {E::LoseGame, "LoseGame"},
        {E::WinGame, "WinGame"}, {E::ReloadGame, "ReloadGame"},   {E::Pause, "Pause"},
        {E::UnPause, "UnPause"}, {E::SceneLoaded, "SceneLoaded"}, {E::Save, "Save"}};
    static constexpr engine::EnumTable<E> table("GameAction", names);
    return table;
}

const char* ToString(GameAction action) {
    return NameTable(action).NameOf(action, "Unknown");
}

}  // namespace kit
