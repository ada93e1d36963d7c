/*
 * Adds up game time and, once per interval, starts the "Spawn" animation, or drops a ball directly
 * when there is no animator or it cannot play that state. Drop does the copying and the counting,
 * so the count rises when a ball appears and not when the timer runs out.
 */
#include "demo/DemoSpawner.h"

#include "engine/animation/Animator.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace demo {

void DemoSpawner::OnUpdate() {
    if (_dropped >= maxBalls) return;
    _timer += engine().time().DeltaTime();
    if (_timer < interval) return;
    // Keeps the overshoot so the average rate holds: with an interval of 0.35 s, a timer at 0.36
    // goes on from 0.01.
    _timer -= interval;
    // With an animator the drop waits for its event; without one it happens now.
    if (!animator || !animator->Play("Spawn")) Drop();
}

void DemoSpawner::Drop() {
    // The limit is tested again because an animation event or another caller can get here without
    // passing through OnUpdate.
    if (!ballPrefab || _dropped >= maxBalls) return;
    engine::Transform& at = spawnPoint ? spawnPoint->transform() : transform();
    engine::GameObject* ball = ballPrefab->Instantiate(at.Position(), engine::IdentityRotation());
    if (!ball) return;
    ++_dropped;
    // A little sideways spread so the balls do not stack in one column.
    engine::Vector3 v = startVelocity + engine::Vector3(engine().random().Range(-0.6f, 0.6f), 0.0f, 0.0f);
    // A prefab without a rigidbody is still placed and counted, only without a starting velocity.
    if (auto* rb = ball->GetComponent<engine::Rigidbody>()) rb->SetVelocity(v);
}

void DemoSpawner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<DemoSpawner>("DemoSpawner",
                                     "The demo's tube: plays its spawn animation at a steady interval, whose "
                                     "event drops a ball, until it has dropped enough.")
        .BS_FIELD(ballPrefab, "The ball copied for each drop.")
        .BS_FIELD(spawnPoint, "Where balls are placed.")
        .BS_FIELD(animator, "Plays the \"Spawn\" state whose event drops the ball.")
        .BS_FIELD(interval, "Game time between two drops.", "s")
        .BS_FIELD(maxBalls, "Balls dropped in all, so the box never overflows.", "balls")
        .Range(0, 10000)
        .BS_FIELD(startVelocity, "Velocity each ball leaves with.", "units/s")
        .BS_METHOD(Drop)
        .Check([](const DemoSpawner& s, engine::ReadContext& ctx) {
            engine::Animator::CheckHasState(s.animator, "Spawn", "animator", ctx);
        });
}

}  // namespace demo
