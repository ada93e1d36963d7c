#pragma once
// What the bot's ways of playing share while they play a level: the engine, the screen they look at,
// the finger they touch it with, the level's managers and wallet, the chunk in play and the tally of
// the level.
#include <cstdint>

#include "engine/core/Object.h"
#include "game/autoplay/ChunkWatch.h"
#include "game/autoplay/FingerQueue.h"
#include "game/autoplay/LevelTally.h"
#include "game/autoplay/ScreenView.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace kit {
class Wallet;
}  // namespace kit

namespace game {

class GatesManager;
class Level;
class LevelManager;

struct AutoplayContext {
    engine::Engine* engine = nullptr;
    ScreenView view;
    FingerQueue fingers;
    ChunkWatch chunk;
    LevelTally tally;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<GatesManager> gatesManager;
    /// The money wallet (a shared asset: the same for the whole run), null before the first level.
    kit::Wallet* wallet = nullptr;

    /// Game seconds since the engine started (0 before it is known).
    double Now() const;
    /// The level in play, or null.
    Level* CurrentLevel() const;
    /// Balls the current chunk's goal has taken so far.
    int ScoredInChunk() const;
    /// Taps `object` (a UI object) when a finger would land on it, logging `what`; false otherwise.
    bool TapButton(const char* what, engine::GameObject* object);
};

/// A key for an object that stays unique for the run (its id's generation and index).
uint64_t ObjectKey(const engine::Object& object);

}  // namespace game
