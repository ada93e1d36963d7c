#pragma once
// The play scene's single owner of balls: takes them from a pool and gives them back, keeps the balls
// in play with a running identifier, runs the multiplication of a ball that crosses a gate, pays for
// every ball that scores in a goal, and clears the field when the level moves on.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/pool/ObjectPool.h"

namespace engine {
class TypeRegistry;
class FeedbackPlayer;
class NumberPopup;
class ParticleSystem;
class Prefab;
}  // namespace engine

namespace kit {
class Wallet;
}

namespace game {

class Ball;
class Goal;
class IBallMultiplier;
class UpgradeableValue;

class BallManager : public engine::Component {
public:
    /// The live manager of the play scene, or nullptr.
    static BallManager* Instance() { return s_instance; }

    /// Seconds of game time between two balls leaving a gate; read once, when the manager is created.
    float multiplayDelay = 0.15f;
    /// The ball template the pool copies (its object carries the tag "Ball" and a Ball).
    engine::Prefab* ballPool = nullptr;
    /// Balls built ahead, before the first frame, so the first stream builds none (at least the
    /// budget when there is one).
    int32_t ballPoolPrewarm = 0;
    /// Most balls in play at once; 0 for no bound. At the bound a gate makes no more balls: the
    /// count it would have made goes onto a ball in play as its value (Ball::Value), and so does a
    /// ball a spawner asks for. The pool builds this many balls when the level loads.
    int32_t ballBudget = 0;
    /// Most balls gates bring out of the pool in one frame; 0 for no bound. Past it a gate's new
    /// balls fold onto a ball in play as at the budget: a goal clearing its heap frees hundreds of
    /// places at once, and refilling them all in one frame, stacked at the gates' exits, cost the
    /// physics several frames' worth of new pairs.
    int32_t newBallsPerFrame = 0;
    /// Fixed money paid per scoring ball.
    int32_t ballMoneyValue = 2;
    kit::Wallet* moneyWallet = nullptr;
    /// Extra money per ball, raised by upgrades.
    UpgradeableValue* moneyUpgradeableValue = nullptr;
    /// Template of the "+N" shown where a ball scores.
    engine::NumberPopup* damageNumber = nullptr;
    /// Moved to a ball destroyed with feedback and played there.
    engine::ParticleSystem* ballDieParticle = nullptr;
    /// Played after each new ball of a multiplication is placed.
    engine::FeedbackPlayer* multiplayFeedbacks = nullptr;
    /// Played when a multiplication starts.
    engine::FeedbackPlayer* multiplayStartFeedbacks = nullptr;

    int ExecutionOrder() const override { return -100; }
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    /// A ball from the pool at `position` (world units) and `rotation`, registered with a fresh
    /// identifier; nullptr (logged) when the pool can build none. At the ball budget no ball comes
    /// out (nullptr): the newest ball in play stands for one more instead.
    Ball* SpawnBall(const engine::Vector3& position, const engine::Quaternion& rotation);
    /// Takes a ball in play out (Die) and gives it back. Does nothing for a ball not in play.
    void DestroyBall(Ball* ball);
    /// As DestroyBall, with the death particle played where the ball was.
    void DestroyBallWithFeedback(Ball* ball);
    /// Forgets a ball in play and gives its object back to the pool (objects not from it stay).
    void UnRegisterBall(Ball* ball);
    /// Starts the multiplication of `ball` crossing `ballMultiplier`, as a routine of this manager.
    void MultiplayBall(Ball& ball, IBallMultiplier& ballMultiplier);
    /// Pays for a ball that scored: the wallet gets the extra value plus ballMoneyValue and "+N" shows
    /// where the ball is.
    void OnBallDamagedGoal(Ball& ball, Goal* goal);
    /// Every ball back to the pool, none in play, and every multiplication in progress ended.
    void DespawnAllBalls();

    /// The balls in play, in order of registration.
    const std::vector<Ball*>& AllBalls() const { return _allBalls; }
    /// The pool balls come from (code that builds balls itself sets its factory).
    engine::ObjectPool& Pool() { return _pool; }
    /// Balls taken from the pool so far (the next identifier).
    int32_t SpawnedCount() const { return _currentId; }
    /// True while the balls in play fill the budget.
    bool AtBudget() const { return ballBudget > 0 && _allBalls.size() >= static_cast<size_t>(ballBudget); }
    /// Balls brought into play so far, each counted by its value: what the stream would have
    /// spawned without a budget.
    int64_t ValueSpawned() const { return _valueSpawned; }
    /// Most balls in play at once so far.
    size_t PeakLiveBalls() const { return _peakLive; }
    /// Highest value any ball has carried so far.
    int32_t PeakBallValue() const { return _peakValue; }
    /// Multiplication routines running now.
    int ActiveMultiplications() const { return _activeMultiplications; }
    static void Register(engine::TypeRegistry& registry);

private:
    // Builds pooled balls until `_prewarmTarget` exist, at least `atLeast` more now and then as many as
    // the engine's frame budget leaves time for; true once all are built.
    bool PrewarmSome(size_t atLeast);
    // The balls the first frame had no time for, a few a frame; then Bullet's pools are sized.
    engine::Routine PrewarmRest();
    void SizePhysicsPools();
    engine::Routine Multiply(engine::Ref<Ball> ball, IBallMultiplier* gate,
                             engine::Ref<engine::Component> gateRef);
    void Register(Ball& ball);
    // True once gates have brought `newBallsPerFrame` balls into play this frame; the count starts
    // again at the first call of a new frame.
    bool AtFrameLimit();
    Ball* Take(const engine::Vector3& position, const engine::Quaternion& rotation);
    // Puts `value` onto `preferred` when it is still the ball with identifier `preferredId` in play,
    // else onto the newest ball in play.
    void Fold(Ball* preferred, int32_t preferredId, int32_t value);

    static inline BallManager* s_instance = nullptr;

    float _multiplayDelay = 0.15f;
    engine::ObjectPool _pool;
    size_t _prewarmTarget = 0;
    std::vector<Ball*> _allBalls;
    int32_t _currentId = 0;
    int _activeMultiplications = 0;
    int64_t _valueSpawned = 0;
    size_t _peakLive = 0;
    int32_t _peakValue = 0;
    uint64_t _newBallsFrame = 0;
    int32_t _newBallsThisFrame = 0;
};

}  // namespace game
