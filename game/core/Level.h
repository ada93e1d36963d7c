#pragma once
// One playable course: an ordered list of chunks stacked down the screen, of which one is current at a
// time. When the current chunk's goal completes the next chunk becomes current, and after the last one
// the level manager is asked to win. The level also keeps the progress counter the HUD's bar shows:
// its target is the balls all the goals need, and it rises as linked goals receive balls.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

class LevelChunk;

class Level : public engine::Component {
public:
    /// Raised with the new chunk when another chunk becomes current.
    engine::Event<LevelChunk*> OnLevelChunkChanged;
    /// Raised with the counter's new value.
    engine::Event<int32_t> OnMainAdjectiveChanged;

    /// The chunks, first to last.
    std::vector<LevelChunk*> chunks;
    /// Most gates the player may own in this level.
    int32_t maxGatesInLevel = 10;

    /// Sizes the counter, makes the first chunk current and sets up the level's own flexible gates.
    void Setup();
    /// Adds to the progress counter and raises OnMainAdjectiveChanged.
    void AddToMainAdjective(int32_t amount);
    /// CurrentMainAdjective / MainAdjective, not clamped (0 while the target is 0).
    float GetMainAdjectiveRatio() const;
    /// The goal of `completedChunk` completed: the next chunk becomes current, or the level is won
    /// after the last. Ignored unless `completedChunk` is the current chunk.
    void OnCurrentChunkCompleted(LevelChunk* completedChunk);

    int32_t MaxGatesInLevel() const { return maxGatesInLevel; }
    int32_t CurrentChunkIndex() const { return _currentChunkIndex; }
    /// The current chunk, or nullptr before Setup.
    LevelChunk* CurrentChunk() const { return _currentChunk; }
    /// Target of the progress counter: balls needed by all the goals.
    int32_t MainAdjective() const { return _mainAdjective; }
    /// The progress counter.
    int32_t CurrentMainAdjective() const { return _currentMainAdjective; }
    /// The current chunk's gate spawn points (empty without a current chunk).
    const std::vector<engine::GameObject*>& GateSpawnPoints() const;
    /// The current chunk's gift spawn points (empty without a current chunk).
    const std::vector<engine::GameObject*>& GiftSpawnPoints() const;

    static void Register(engine::TypeRegistry& registry);

private:
    void SetCurrentChunk(LevelChunk* chunk);

    int32_t _currentChunkIndex = 0;
    int32_t _mainAdjective = 0;
    int32_t _currentMainAdjective = 0;
    LevelChunk* _currentChunk = nullptr;
};

}  // namespace game
