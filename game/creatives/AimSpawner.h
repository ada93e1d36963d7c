#pragma once
// The aim-and-shoot cannon of staged recordings. A finger on it (AimController) pulls back like a
// slingshot: the barrel turns against the pull and a row of shrinking dots and a line preview the
// flight. On release the animator plays "Shoot", whose animation fires a real ball from the ball pool
// opposite to the pull (CannonBody::Shoot -> SpawnBall). Display balls under the cannon wait in a
// magazine and hop one by one into the barrel; a label counts the shots left. An empty magazine
// refuses to aim.
//
// Speeds: the shot flies at force x the pull (the pull at least 1 and at most mouseDeltaMagnitude);
// the preview shows at least speed 6, so the two differ for short pulls.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
class FeedbackPlayer;
class Finger;
class LineRenderer;
class OutlineHighlight;
class TypeRegistry;
class WorldText;
}  // namespace engine

namespace game {

class Ball;
class Trajectory;

class AimSpawner : public engine::Component {
public:
    /// Seconds before the next display ball hops into the barrel (none for the first).
    float ballMoveDelay = 0.25f;
    /// Seconds of that hop.
    float ballMoveDur = 0.5f;
    /// Shots shown on the counter at the start.
    int amount = 5;
    /// Points in the aim preview.
    int iteration = 50;
    /// Speed per world unit of pull.
    float force = 5.0f;
    /// Longest pull that counts, world units.
    float mouseDeltaMagnitude = 5.0f;
    /// The muzzle: balls leave from its position, its forward axis is the barrel's direction.
    engine::GameObject* spawnPoint = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;
    Trajectory* trajectory = nullptr;
    /// Shots left.
    engine::WorldText* amountText = nullptr;
    /// Plays "Shoot", whose animation calls CannonBody::Shoot.
    engine::Animator* animator = nullptr;
    /// Played on every shot.
    engine::FeedbackPlayer* spawnFeedbacks = nullptr;
    /// Shown while aiming.
    engine::OutlineHighlight* outline = nullptr;

    void OnCreate() override;

    /// Starts aiming; false when the magazine is empty. The finger is not consulted.
    bool StartAim(engine::Finger* finger);
    /// The pull moved (world units, finger point minus start point): barrel and preview follow.
    void UpdateAim(engine::Finger* finger, const engine::Vector3& mouseDelta);
    /// The finger was lifted: the shot's velocity is taken from the pull and "Shoot" plays.
    void EndAim(engine::Finger* finger, const engine::Vector3& mouseDelta);
    /// Fires a ball from the pool at the muzzle with the velocity of the last EndAim.
    void SpawnBall();

    /// A display ball is on its way to or in the barrel: aiming may start.
    bool HasBall() const { return _hasBall; }
    int SpawnedBullets() const { return _spawnedBullets; }
    /// Velocity of the next shot, world units per second.
    const engine::Vector2& SpawnBallVelocity() const { return _spawnBallVelocity; }
    /// The points of the last preview.
    const std::vector<engine::Vector3>& PreviewPoints() const { return _points; }
    /// Display balls still in the magazine, highest first.
    const std::vector<Ball*>& BallsInOrder() const { return _ballsInOrder; }

    static void Register(engine::TypeRegistry& registry);

private:
    void PrepareBall();
    void WriteCounter();
    engine::Vector3 MuzzlePosition() const;

    std::vector<Ball*> _balls;
    std::vector<Ball*> _ballsInOrder;
    engine::Vector2 _spawnBallVelocity{0.0f};
    int _spawnedBullets = 0;
    bool _hasBall = false;
    bool _firstPrepared = false;
    std::vector<engine::Vector3> _points;
};

}  // namespace game
