/*
 * Hands balls that enter its trigger to the ball manager for destruction, using the manager looked
 * up at start.
 */
#include "game/ballsystem/Shredder.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"

namespace game {

void Shredder::OnStart() {
    _ballManager = BallManager::Instance();
}

void Shredder::OnTriggerEnter(engine::Collider& other) {
    // The tag on the collider's own object screens out other things before the search for a Ball,
    // which may sit on a parent.
    if (!_ballManager || !other.gameObject().CompareTag("Ball")) return;
    if (Ball* ball = other.gameObject().GetComponentInParent<Ball>()) _ballManager->DestroyBall(ball);
}

void Shredder::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Shredder>("Shredder",
                                  "A trigger that silently removes the balls entering it (under the last "
                                  "chunk, so no ball is lost forever).");
}

}  // namespace game
