#pragma once
// On the tube's animated part: the target of an event placed in the tube's spawn animation, which
// launches the ball of the spawner above.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BallAutoSpawner;

class SpawnerTube : public engine::Component {
public:
    /// Launches the spawner's ball (Spawn).
    void SpawnBall();

    void OnCreate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    BallAutoSpawner* _autoSpawner = nullptr;
};

}  // namespace game
