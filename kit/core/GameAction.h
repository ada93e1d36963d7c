#pragma once
// What just happened in the game, as carried by the game-action bus.
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace kit {

enum class GameAction : int32_t {
    EndGame = 0,
    StartGame = 1,
    LoseGame = 2,
    WinGame = 3,
    ReloadGame = 4,
    Pause = 5,
    UnPause = 6,
    SceneLoaded = 7,
    Save = 8,
};

/// The names logs and content use for the actions.
const engine::EnumTable<GameAction>& NameTable(GameAction);
/// The enumerator's name ("WinGame").
const char* ToString(GameAction action);

class IGameActionListener {
public:
    virtual ~IGameActionListener() = default;
    virtual void OnGameAction(GameAction action) = 0;
};

}  // namespace kit
