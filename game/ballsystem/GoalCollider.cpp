/*
 * Finds its goal once, at creation, and hands it each collision start unfiltered; the goal itself
 * decides whether a ball was involved.
 */
#include "game/ballsystem/GoalCollider.h"

#include "engine/content/TypeRegistry.h"
#include "game/ballsystem/Goal.h"

namespace game {

void GoalCollider::OnCreate() {
    _goal = GetComponentInParent<Goal>(true);
}

void GoalCollider::OnCollisionEnter(const engine::Collision& collision) {
    // Without a goal above, the hit is dropped.
    if (_goal) _goal->OnCollision(collision);
}

void GoalCollider::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<GoalCollider>(
        "GoalCollider", "A solid part of a goal: passes the balls that hit it to the goal above it.");
}

}  // namespace game
