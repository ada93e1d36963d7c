#pragma once
// The game's moving piece: a small physical body that falls through the course, multiplies when it
// crosses a gate and scores in a goal. Balls come from the ball manager's pool and go back to it, so
// every life starts at Setup; nothing of an earlier life survives it but the scale of a non-basket
// ball's body.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class TypeRegistry;
class Collider;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace kit {
class SoundData;
}

namespace game {

class Basket;
class BallDestroyer;
class BallManager;
class Goal;
class IBallMultiplier;

class Ball : public engine::Component {
public:
    engine::Rigidbody* rb = nullptr;
    engine::TrailRenderer* trailRenderer = nullptr;
    /// The visible part (scaled by baskets).
    engine::GameObject* body = nullptr;
    engine::Collider* col = nullptr;
    /// Played on every collision when set.
    kit::SoundData* hitSound = nullptr;
    /// Used with baskets: the body's scale goes back to 1 at every Setup.
    bool isBasketBall = false;

    /// Starts a life: identifier, manager, no goal, at rest, no barred gates, trail cleared, collider on.
    void Setup(BallManager& ballManager, int32_t id);
    /// The rigid body's velocity (world units per second).
    engine::Vector3 GetVelocity() const;
    /// Whole again after the multiplication routine moved it: collider on, velocity set, trail cleared.
    void Respawn(IBallMultiplier& multiplier, const engine::Vector3& velocity);
    /// A ball made by `multiplier` from `source`: barred from it and from every gate `source` is
    /// barred from; leaves at `velocity` with the source's angular velocity.
    void OnMultiplay(IBallMultiplier& multiplier, const Ball& source, const engine::Vector3& velocity);
    /// Out of play: clears the goal and deactivates the object (the manager's removals call it).
    void Die();
    /// Sinks out of a full goal (collider off, 0.2 s down and away) and is then removed. A ball
    /// already sinking keeps its first roll-back, whose end removes it.
    void RollBack();
    /// Cancels a roll-back: back on the play plane when it had sunk more than 0.1, solid again.
    void KillRollBack();
    /// Sets the velocity to `velocity` (it replaces the velocity; nothing is added).
    void AddForce(const engine::Vector3& velocity);
    /// The basket's feedback: the body grows to 1.25 over 0.1 s.
    void ScoreGoalBasket(Basket* basket);
    /// The hold-kind goal this ball now rests in.
    void ReachedGoal(Goal& goal);
    /// Removed with the death effect by a destroyer.
    void DieFromBallDestroyer(BallDestroyer* ballDestroyer);

    int32_t BallID() const { return _ballID; }
    /// How many balls this one stands for: 1, or more once the ball budget folded a gate's new balls
    /// into it. It scores, pays and counts that many at a goal.
    int32_t Value() const { return _value; }
    /// Sets the value (at least 1) and draws the ball to match: a ball standing for more is bigger.
    void SetValue(int32_t value);
    /// The hold-kind goal the ball rests in, or nullptr.
    Goal* GetGoal() const { return _goal.Get(); }
    BallManager* GetBallManager() const { return _ballManager; }
    /// True when this ball may not multiply on `multiplier`.
    bool IsBarredFrom(const IBallMultiplier& multiplier) const;
    /// Number of gates this ball is barred from.
    size_t BarredCount() const { return _registeredMultipliers.size(); }

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    static void Register(engine::TypeRegistry& registry);

private:
    friend class BallManager;
    // A gate's identity: its address, and the id of its component so a new gate built where a
    // destroyed one lived is not mistaken for it.
    struct Barred {
        const IBallMultiplier* multiplier;
        engine::ObjectId id;
    };
    static engine::ObjectId IdOf(const IBallMultiplier& multiplier);

    // Kept across lives so a pooled ball's list reuses its memory.
    std::vector<Barred> _registeredMultipliers;
    BallManager* _ballManager = nullptr;
    engine::Ref<Goal> _goal;
    int32_t _ballID = 0;
    int32_t _value = 1;
    bool _inPlay = false;  // registered in its manager's AllBalls
    // The tweens this ball starts on itself, so Setup can end them: one left running from an earlier
    // life would move, or remove, the next.
    engine::Tween _rollBack;
    engine::Tween _grow;
};

}  // namespace game
