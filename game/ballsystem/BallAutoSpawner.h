#pragma once
// The tube at the top of a chunk that launches balls on its own: a timer fills at the upgradeable
// spawn rate while a game is on, the chunk is current and play is allowed; at 1 the tube plays its
// "Spawn" animation (a squash and stretch of its mesh), and the ball leaves when that ends.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/core/IChunkActiveListener.h"

namespace engine {
class Animator;
class FeedbackPlayer;
class GameObject;
class MeshRenderer;
class StretchDeformer;
class TypeRegistry;
}  // namespace engine

namespace kit {
class GameManager;
}

namespace game {

class BallManager;
class LevelManager;
class UpgradeableValue;

class BallAutoSpawner : public engine::Component, public IChunkActiveListener {
public:
    /// Played at each launch.
    engine::FeedbackPlayer* spawnFeedbacks = nullptr;
    /// Played when the spawn rate is upgraded.
    engine::FeedbackPlayer* upgradeFeedbacks = nullptr;
    /// Launches per second of game time (before the animation's own length).
    UpgradeableValue* spawnRate = nullptr;
    /// Where balls are placed.
    engine::GameObject* spawnPoint = nullptr;
    /// The renderer holding the tube's authored mesh.
    engine::MeshRenderer* mesh = nullptr;
    /// Deforms the tube during the animation (its factor is what the "Spawn" state animates).
    engine::StretchDeformer* stretch = nullptr;
    /// The object that holds the mesh being deformed (and draws it).
    engine::GameObject* modifyObject = nullptr;
    /// Plays the state "Spawn" and reads the parameter "Speed".
    engine::Animator* animator = nullptr;
    /// Launch velocity of each ball (world units per second).
    engine::Vector3 startForce{0.0f, -3.0f, 0.0f};

    /// IChunkActiveListener: the spawner's chunk became current (true) or stopped being current. A
    /// chunk that stops being current drops the launches still waiting for their animation.
    void SetChunkActive(bool value) override;
    /// Starts a launch: the spawn animation, at a speed that follows the rate. Asked for during an
    /// animation, the launch waits and gets an animation of its own when that one ends.
    void SpawnBall();
    /// The launch itself (when the animation ends): a ball at the spawn point, sent off at startForce.
    void Spawn();

    float SpawnTimer() const { return _spawnTimer; }
    bool IsAnimating() const { return _isAnimating; }
    bool IsGameOn() const { return _isGameOn; }
    bool IsChunkActive() const { return _isChunkActive; }

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Ref<LevelManager> _levelManager;
    BallManager* _ballManager = nullptr;
    float _spawnTimer = 0.0f;
    int32_t _queuedLaunches = 0;
    bool _isAnimating = false;
    bool _isGameOn = false;
    bool _isChunkActive = false;

    engine::Subscription _gameOn, _canPlay, _spawnRateLevel;
};

}  // namespace game
