/*
 * Runs a level as a walk along its chunk list. Setup adds up the progress target and makes the
 * chunk at the current index current; from then on each chunk reports its goal's completion to
 * OnCurrentChunkCompleted, which moves one step on or asks the LevelManager for the win. Setup has
 * to run first, because completions are ignored while no chunk is current.
 */
#include "game/core/Level.h"

#include <string>

#include "engine/content/ReadContext.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ballsystem/Goal.h"
#include "game/core/LevelChunk.h"
#include "game/core/LevelManager.h"
#include "game/gatesystem/FlexibleGate.h"

namespace game {

namespace {
// Returned by reference when no chunk is current, so it has to outlive the call; a local vector
// would leave the caller with a dangling reference.
const std::vector<engine::GameObject*> kNoPoints;
}  // namespace

void Level::Setup() {
    _mainAdjective = 0;
    _currentMainAdjective = 0;
    if (chunks.empty())
        engine::Log::Error(engine::Log::Named("Level", gameObject().Name()) +
                           ": no chunks, so it can never be won");
    for (size_t i = 0; i < chunks.size(); ++i) {
        const LevelChunk* chunk = chunks[i];
        const std::string where =
            engine::Log::Named("Level", gameObject().Name()) + " chunk " + std::to_string(i + 1);
        if (!chunk) {
            engine::Log::Error(where + ": empty entry in chunks");
            continue;
        }
        if (!chunk->chunkGoal) {
            engine::Log::Error(where + " (\"" + chunk->gameObject().Name() +
                               "\"): no chunkGoal, so it never completes");
            continue;
        }
        if (!chunk->focusPoint)
            engine::Log::Error(where + " (\"" + chunk->gameObject().Name() +
                               "\"): no focusPoint for the camera");
        // Goals of 10, 20 and 30 give a target of 60. Chunks skipped above add nothing to it.
        _mainAdjective += chunk->chunkGoal->maxHealth;
    }
    // The range test also covers an empty list, where index 0 is already out of range.
    if (_currentChunkIndex >= 0 && _currentChunkIndex < static_cast<int32_t>(chunks.size()))
        SetCurrentChunk(chunks[static_cast<size_t>(_currentChunkIndex)]);
    for (FlexibleGate* gate : GetComponentsInChildren<FlexibleGate>()) gate->Setup(nullptr, true);
}

void Level::SetCurrentChunk(LevelChunk* chunk) {
    if (!chunk || chunk == _currentChunk) return;
    // The old chunk's listeners go off before the new chunk switches its own on. The event comes
    // last, so its subscribers find the new chunk current and set up.
    if (_currentChunk) _currentChunk->SetActive(false);
    _currentChunk = chunk;
    chunk->Setup(this);
    OnLevelChunkChanged.Invoke(chunk);
}

void Level::AddToMainAdjective(int32_t amount) {
    _currentMainAdjective += amount;
    OnMainAdjectiveChanged.Invoke(_currentMainAdjective);
}

float Level::GetMainAdjectiveRatio() const {
    // Avoids a division by zero when no goal adds to the target. Otherwise 15 out of 60 gives
    // 0.25.
    if (_mainAdjective == 0) return 0.0f;
    return static_cast<float>(_currentMainAdjective) / static_cast<float>(_mainAdjective);
}

void Level::OnCurrentChunkCompleted(LevelChunk* completedChunk) {
    // A goal belonging to a chunk that is not current must not move the level on.
    if (!completedChunk || completedChunk != _currentChunk) return;
    // With three chunks, completing index 1 gives 2 and moves on; completing index 2 gives 3,
    // which equals the size, and wins.
    const int32_t next = _currentChunkIndex + 1;
    if (next >= static_cast<int32_t>(chunks.size())) {
        // The index stays on the last chunk, which is never switched off.
        if (LevelManager* manager = LevelManager::Instance()) manager->WinGame();
        return;
    }
    // Stored before the switch because SetCurrentChunk raises the event, and the LevelManager
    // reads CurrentChunkIndex while handling it.
    _currentChunkIndex = next;
    SetCurrentChunk(chunks[static_cast<size_t>(next)]);
}

const std::vector<engine::GameObject*>& Level::GateSpawnPoints() const {
    return _currentChunk ? _currentChunk->GateSpawnPoints() : kNoPoints;
}

const std::vector<engine::GameObject*>& Level::GiftSpawnPoints() const {
    return _currentChunk ? _currentChunk->GiftSpawnPoints() : kNoPoints;
}

void Level::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Level>("Level",
                               "A level: its chunks in play order and how many gates the player may own.")
        .BS_FIELD(chunks, "The chunks, first to last.")
        .BS_FIELD(maxGatesInLevel, "Most gates the player may own in this level.", "gates")
        .Check([](const Level& level, engine::ReadContext& ctx) {
            engine::ReadContext::Scope list(ctx, "chunks");
            // Reports in the content two mistakes that Setup would otherwise log at run time: an
            // empty list and an empty entry.
            if (level.chunks.empty()) ctx.Error("a level needs at least one chunk to play");
            for (size_t i = 0; i < level.chunks.size(); ++i)
                if (!level.chunks[i]) {
                    engine::ReadContext::Scope entry(ctx, i);
                    ctx.Error("an empty entry: a level plays each of its chunks in turn");
                }
        });
}

}  // namespace game
