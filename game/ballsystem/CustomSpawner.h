#pragma once
// A plain spawner for scenes that need a steady stream of balls: no animation and no chunk or play
// checks, only the game being on and the upgradeable rate.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Subscription.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace kit {
class GameManager;
}

namespace game {

class BallManager;
class UpgradeableValue;

class CustomSpawner : public engine::Component {
public:
    /// Balls per second of game time.
    UpgradeableValue* spawnRate = nullptr;
    engine::GameObject* spawnPoint = nullptr;
    engine::Vector3 startForce{0.0f, -3.0f, 0.0f};

    void OnStart() override;
    void OnUpdate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    BallManager* _ballManager = nullptr;
    float _spawnTimer = 0.0f;
    bool _isGameOn = false;
    engine::Subscription _gameOn;
};

}  // namespace game
