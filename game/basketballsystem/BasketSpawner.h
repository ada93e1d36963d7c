#pragma once
// Feeds a basketball-style scene: Pick holds a ball from the pool at the spawn point (it follows the
// point, out of physics); Spawn lets it go at `startForce`, back on the play plane. Both are bound to
// controls or animation events in content. Keys A and H play the angry and the happy particles, for
// staged recordings.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class TypeRegistry;
}  // namespace engine

namespace game {

class Ball;

class BasketSpawner : public engine::Component {
public:
    /// Where the picked ball is held.
    engine::GameObject* spawnPoint = nullptr;
    /// Velocity (not force) given on release, world units per second.
    engine::Vector3 startForce{0.0f};
    engine::Ref<engine::ParticleSystem> angryParticle;
    engine::Ref<engine::ParticleSystem> happyParticle;

    /// Takes a ball from the pool and holds it at the spawn point.
    void Pick();
    /// Releases the held ball; does nothing when none is held.
    void Spawn();
    void OnUpdate() override;

    /// The ball held since the last Pick, or nullptr.
    Ball* HeldBall() const { return _ball.Get(); }

    static void Register(engine::TypeRegistry& registry);

private:
    engine::Ref<Ball> _ball;
};

}  // namespace game
