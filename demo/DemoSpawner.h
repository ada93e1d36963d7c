#pragma once
// The demo's tube: every `interval` seconds of game time it plays its animator's "Spawn" state, whose
// event calls Drop(), which takes a copy of the ball prefab at the spawn point and pushes it out.
// Stops after `maxBalls` so the box never overflows.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
class Animator;
class Prefab;
}  // namespace engine

namespace demo {

class DemoSpawner final : public engine::Component {
public:
    engine::Prefab* ballPrefab = nullptr;
    engine::GameObject* spawnPoint = nullptr;
    engine::Animator* animator = nullptr;
    float interval = 0.35f;
    int maxBalls = 60;
    engine::Vector3 startVelocity{0.0f, -2.0f, 0.0f};

    /// Balls dropped so far.
    int Dropped() const { return _dropped; }
    /// Releases one ball now (the "Spawn" animation's event calls it).
    void Drop();

    void OnUpdate() override;

    static void Register(engine::TypeRegistry& registry);

private:
    float _timer = 0.0f;
    int _dropped = 0;
};

}  // namespace demo
