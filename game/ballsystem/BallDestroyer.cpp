/*
 * Filters collisions down to tagged balls and asks each ball to remove itself, keeping no state
 * here.
 */
#include "game/ballsystem/BallDestroyer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/ballsystem/Ball.h"

namespace game {

void BallDestroyer::OnCollisionEnter(const engine::Collision& collision) {
    // The tag must be on the colliding object itself, even though the Ball component may sit on a
    // parent.
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    if (Ball* ball = collision.gameObject->GetComponentInParent<Ball>()) ball->DieFromBallDestroyer(this);
}

void BallDestroyer::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BallDestroyer>(
        "BallDestroyer", "A solid surface that destroys the balls hitting it, with the death effect.");
}

}  // namespace game
