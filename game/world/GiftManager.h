#pragma once
// Spawns the gifts of the game scene: one at a time, after `spawnGiftEvery` seconds of play counted
// while a game is on (the count starts at `startTime`, so the first gift comes sooner), at a random
// gift spawn point of the current chunk. The count stops while a gift is alive and starts from 0 when
// it breaks or when the level moves to its next chunk (the old chunk's gift stays where it is, no
// longer tracked). No gift ever comes on level 1 of the level cycle.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {
class FeedbackPlayer;
class Prefab;
class TypeRegistry;
}  // namespace engine

namespace kit {
class GameManager;
}

namespace game {

class Gift;
class Level;
class LevelChunk;

class GiftManager : public engine::Component {
public:
    /// The live manager of the play scene, or nullptr.
    static GiftManager* Instance() { return s_instance; }

    /// Seconds the count starts from: the first gift comes spawnGiftEvery - startTime into play.
    float startTime = 10.0f;
    /// Seconds of play before a gift is spawned.
    float spawnGiftEvery = 20.0f;
    /// Gift templates (each root carries a Gift); one is picked at random for each spawn.
    std::vector<engine::Prefab*> giftPrefabs;
    /// The manager's own effect set, paused whenever a gift is spawned.
    engine::FeedbackPlayer* spawnFeedbacks = nullptr;

    /// The live gift, or nullptr.
    Gift* CurrentGift() const { return _currentGift.Get(); }
    /// Seconds of play counted toward the next gift.
    float Timer() const { return _timer; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    static void Register(engine::TypeRegistry& registry);

private:
    void SpawnGift();
    void GiftGone();
    void Untrack();

    static inline GiftManager* s_instance = nullptr;
    float _timer = 0.0f;
    bool _isGameOn = false;
    bool _check = true;
    int _currentLevelIndex = 0;
    engine::Ref<Gift> _currentGift;
    engine::Subscription _giftDied;
    engine::Subscription _gameOn;
    engine::Subscription _chunkChanged;
    engine::Ref<Level> _level;
    bool _reportedEmpty = false;
};

}  // namespace game
