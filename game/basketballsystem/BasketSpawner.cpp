/*
 * Carries one ball at a time through a hold and release cycle. Pick takes a ball from the
 * BallManager, parents it to the spawn point and makes its body kinematic; Spawn undoes both and
 * gives the ball its launch velocity. The two share only the _ball reference, so a Spawn without
 * an earlier successful Pick does nothing.
 */
#include "game/basketballsystem/BasketSpawner.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"

namespace game {

void BasketSpawner::Pick() {
    BallManager* manager = BallManager::Instance();
    if (!manager || !spawnPoint) return;
    Ball* ball = manager->SpawnBall(spawnPoint->transform().Position(), engine::IdentityRotation());
    // When no ball is handed out, _ball keeps its earlier value.
    if (!ball) return;
    _ball = ball;
    ball->transform().SetParent(&spawnPoint->transform(), true);
    if (ball->rb) ball->rb->SetIsKinematic(true);
}

void BasketSpawner::Spawn() {
    Ball* ball = _ball.Get();
    // A release without a held ball (never picked, or the ball was taken out of play) throws nothing.
    if (!ball || !ball->gameObject().ActiveInHierarchy()) return;
    // Cleared before the release, so a second Spawn in a row finds nothing to throw.
    _ball.Reset();
    if (ball->rb) ball->rb->SetIsKinematic(false);
    ball->transform().SetParent(nullptr, true);
    engine::Vector3 p = ball->transform().Position();
    // Only z changes: a ball let go at (2, 5, -3) starts from (2, 5, 0).
    ball->transform().SetPosition({p.x, p.y, 0.0f});
    if (ball->rb) ball->rb->SetVelocity(startForce);
}

void BasketSpawner::OnUpdate() {
    const auto* input = engine().GetSystem<engine::TouchInput>();
    if (!input) return;
    if (input->GetKeyDown(engine::Key::A) && angryParticle) angryParticle->Play();
    if (input->GetKeyDown(engine::Key::H) && happyParticle) happyParticle->Play();
}

void BasketSpawner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BasketSpawner>(
         "BasketSpawner", "Holds a ball for the player to drag and releases it towards the basket.")
        .BS_FIELD(spawnPoint, "Where the picked ball is held.")
        .BS_FIELD(startForce, "Velocity given on release.", "units/s")
        .BS_FIELD(angryParticle, "Played on a miss.")
        .BS_FIELD(happyParticle, "Played on a score.")
        .BS_METHOD(Pick)
        .BS_METHOD(Spawn);
}

}  // namespace game
