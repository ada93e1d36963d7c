#pragma once
// The end of a chunk: a container that needs `maxHealth` balls. Each distinct ball that reaches it
// lowers its health by one and is paid for; the goal either removes scoring balls at once or holds
// them, rolling surplus ones away past `maxOnTop`. A holding goal keeps its pile under its rim: a held
// ball standing more than `overflowHeight` above the rim slides towards the nearer end and rolls off
// there (one standing higher still, in a flood, bursts at once), so a heap never buries what stands
// above the goal; a ball that touches a held one has landed on the pile and scores, as if it had hit
// it. At zero it completes: raises OnCompleted, vanishes and lets the balls it held fall on. Drawn as
// a spline-shaped surface whose middle sags as it fills, with a label "received/needed".
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
class FeedbackPlayer;
class GameObject;
class SplineMesh;
class SplinePath;
class WorldText;
struct Collision;
}  // namespace engine

namespace game {

class Ball;
class BallManager;
class LevelChunk;

class Goal : public engine::Component {
public:
    enum class GoalType : int32_t { DestroyBallImmediate = 0, HoldBalls = 1 };

    /// Raised once, when the health reaches zero.
    engine::Event<> OnCompleted;
    /// Raised with the new health when it changes and stays above zero.
    engine::Event<int32_t> OnHealthChanged;

    GoalType goalType = GoalType::DestroyBallImmediate;
    /// Balls needed to complete the goal.
    int32_t maxHealth = 100;
    /// Balls a hold-kind goal scores before each further one rolls a ball away (counted over all the
    /// balls that ever scored here, not those still on top).
    int32_t maxOnTop = 70;
    /// How far above the rim (the higher end of the shape) a held ball may stand (world units); above
    /// it the ball slides towards the nearer end at `overflowSpeed` and rolls away at the end.
    float overflowHeight = 0.5f;
    /// Sideways speed of a ball sliding off the top of the pile (world units per second).
    float overflowSpeed = 3.0f;
    /// How far the middle sags when the goal is full (world units; negative is down).
    float stretchLength = -2.0f;
    engine::WorldText* healthText = nullptr;
    /// The goal's shape; its point 1 is the sagging middle.
    engine::SplinePath* splinePath = nullptr;
    /// Carrier of the label, kept at spline point 1.
    engine::GameObject* textContainer = nullptr;
    /// The visible and solid surface generated along the spline.
    engine::SplineMesh* splineMesh = nullptr;
    engine::FeedbackPlayer* scoreFeedbacks = nullptr;

    int32_t CurrentHealth() const { return _currentHealth; }
    /// Sets the health (clamped to maxHealth; zero or below completes the goal) and redraws.
    void SetCurrentHealth(int32_t value);
    int32_t MaxHealth() const { return maxHealth; }
    bool IsAlive() const { return _isAlive; }
    /// World height of the rim: the higher of the shape's two ends (the middle sags below them).
    float RimHeight() const;
    /// Balls that have scored here (identifiers; never shrinks).
    size_t ReceivedCount() const { return _ballIDs.size(); }

    /// Links the goal to the chunk that owns it: from now on every ball it receives (but the one that
    /// completes it) moves the level's progress counter.
    void Setup(LevelChunk* levelChunk);
    /// The chunk the goal is linked to, or nullptr.
    LevelChunk* GetLevelChunk() const { return _levelChunk.Get(); }

    /// A collider of the goal was hit (from GoalCollider).
    void OnCollision(const engine::Collision& collision);
    /// A trigger of the goal was entered: nothing happens.
    void OnTrigger(engine::Collider& collider);
    /// `ball` touched `mainBall`, which this goal holds.
    void BallCollision(Ball& mainBall, Ball& ball);

    void OnStart() override;
    /// Slides the held balls standing above the rim towards the ends and rolls off those at an end.
    void OnFixedUpdate() override;
    /// Brings the surface and its collider up to the health drawn this frame (once, however many
    /// balls scored).
    void OnLateUpdate() override;
    static void Register(engine::TypeRegistry& registry);

private:
    void AddBall(Ball& ball);
    // Scores a ball at `position` that touches a ball of _pileTop; true when it did.
    bool TakeTouchingBall(Ball& ball, const engine::Vector3& position);
    void Score(Ball& ball);
    void Redraw();
    void RebuildSurface();
    void Die();
    bool HasScored(int32_t id) const;
    void RememberScored(int32_t id);
    void RememberBall(Ball& ball);

    // How near an end of the rim (world units across) a sliding ball rolls off: a ball and a half,
    // so a ball pressed against a wall beside the end goes too.
    static constexpr float kRollOffReach = 0.45f;
    // How far above the slide's ceiling (world units) a held ball bursts at once: two balls.
    static constexpr float kPopAbove = 0.6f;
    // How far apart (world units) two balls' surfaces may be and still count as touching.
    static constexpr float kTouchSlack = 0.03f;

    // Most balls whose records are made ahead, for goals that ask for very many.
    static constexpr int32_t kRecordsAhead = 1 << 16;

    BallManager* _ballManager = nullptr;
    engine::Ref<LevelChunk> _levelChunk;
    std::vector<int32_t> _ballIDs;
    std::vector<engine::Ref<Ball>> _allBalls;
    // The held balls this step, with where they are and their radius.
    struct PileBall {
        engine::Ref<Ball> ball;
        engine::Vector3 position;
        float radius;
    };
    std::vector<PileBall> _pileTop;
    // The balls over the goal this step that are not on its pile, with their heights.
    struct Loose {
        float y;
        Ball* ball;
    };
    std::vector<Loose> _loose;
    // Lookups that stay quick however many balls have scored: a bit per identifier, and the
    // generation of each ball object held in _allBalls by its object slot.
    std::vector<uint64_t> _scoredBits;
    std::vector<uint32_t> _heldGenerations;
    bool _surfaceDirty = false;
    bool _isShaking = false;
    bool _isAlive = true;
    int32_t _currentHealth = 0;
};

const engine::EnumTable<Goal::GoalType>& NameTable(Goal::GoalType);

}  // namespace game
