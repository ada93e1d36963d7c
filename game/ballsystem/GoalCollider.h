#pragma once
// Sits on a solid part of a goal and passes the collisions it receives to the goal above it.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class Goal;

class GoalCollider : public engine::Component {
public:
    Goal* GetGoal() const { return _goal; }

    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    static void Register(engine::TypeRegistry& registry);

private:
    Goal* _goal = nullptr;
};

}  // namespace game
