/*
 * Turns a pull into a launch velocity opposite to it, previews the flight and fires the ball.
 * StartAim opens an aim if a display ball is ready, UpdateAim turns the barrel and redraws the
 * preview, and EndAim stores the velocity that SpawnBall uses later. The child balls are only a
 * visible queue: each hops to the muzzle and is hidden, while the ball that flies comes from the
 * BallManager. SpawnBall also counts the shot and calls PrepareBall, which decides whether another
 * aim may begin.
 */
#include "game/creatives/AimSpawner.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/creatives/Trajectory.h"
#include "game/creatives/Trajectoryline.h"

namespace game {

using engine::Vector3;

namespace {
// Pulls shorter than this leave the aim as it is.
constexpr float kDeadZone = 0.25f;
// The preview never shows a slower flight than this.
constexpr float kPreviewMinSpeed = 6.0f;
// Share of the way the barrel turns per second of frame time.
constexpr float kTurnRate = 15.0f;

Vector3 ClampMagnitude(const Vector3& v, float most) {
    const float length = glm::length(v);
    // Shortens without turning: a vector of length 4 with a limit of 2 is scaled by 0.5. The test
    // against zero keeps the division valid even if the limit is negative.
    return length > most && length > 0.0f ? v * (most / length) : v;
}
}  // namespace

void AimSpawner::OnCreate() {
    // A negative count cast to size_t would become a huge reservation, so it is held at 0 first.
    _points.reserve(static_cast<size_t>(std::max(iteration, 0)));
    WriteCounter();
    _balls = GetComponentsInChildren<Ball>();
    _ballsInOrder = _balls;
    // The highest ball comes first, and balls at equal height keep their child order. The sort has
    // to precede PrepareBall, which takes from the front.
    std::stable_sort(_ballsInOrder.begin(), _ballsInOrder.end(), [](const Ball* a, const Ball* b) {
        return a->transform().Position().y > b->transform().Position().y;
    });
    PrepareBall();
}

Vector3 AimSpawner::MuzzlePosition() const {
    return spawnPoint ? spawnPoint->transform().Position() : transform().Position();
}

void AimSpawner::WriteCounter() {
    if (amountText) amountText->SetText(std::to_string(amount - _spawnedBullets));
}

bool AimSpawner::StartAim(engine::Finger*) {
    // The queue of display balls decides this, not the number on the counter.
    if (!_hasBall) return false;
    if (trajectory) trajectory->SetActive(false);
    if (outline) outline->Show();
    return true;
}

void AimSpawner::UpdateAim(engine::Finger*, const Vector3& mouseDelta) {
    if (glm::length(mouseDelta) < kDeadZone) return;
    // Negated so that the shot goes against the pull, as with a slingshot: pulling down and left
    // aims up and right.
    Vector3 v = -ClampMagnitude(mouseDelta, mouseDeltaMagnitude) * force;
    const float speed = glm::length(v);
    // Only the previewed speed is raised, with its direction kept: a speed of 3 is doubled to 6. A
    // zero vector is left out because it has no direction to scale.
    if (speed > 0.0f && speed < kPreviewMinSpeed) v *= kPreviewMinSpeed / speed;
    if (spawnPoint) {
        engine::Transform& barrel = spawnPoint->transform();
        // At 60 frames per second the share is 15 / 60 = 0.25 per frame. Frames longer than 1/15 s
        // would pass 1, so the clamp stops the barrel from overshooting.
        const float t = engine::Clamp01(engine().time().DeltaTime() * kTurnRate);
        barrel.SetForward(engine::Lerp(barrel.Forward(), -mouseDelta, t));
    }
    Trajectoryline::Plot(engine(), MuzzlePosition(), v, iteration, _points);
    if (trajectory) trajectory->UpdatePoints(_points);
    if (lineRenderer) lineRenderer->SetPositions(_points);
}

void AimSpawner::EndAim(engine::Finger*, const Vector3& mouseDelta) {
    Vector3 pull = mouseDelta;
    const float length = glm::length(pull);
    // A pull this close to zero cannot be normalised reliably, so the launch velocity becomes
    // zero. Other pulls shorter than one unit are lengthened to one: (0.3, 0.4) becomes (0.6, 0.8)
    // before the limit and the force apply.
    if (length <= 1e-5f)
        pull = Vector3(0.0f);
    else if (length < 1.0f)
        pull /= length;
    const Vector3 v = -ClampMagnitude(pull, mouseDeltaMagnitude) * force;
    // Kept in a member because SpawnBall takes no arguments and may run well after this method has
    // returned.
    _spawnBallVelocity = {v.x, v.y};
    if (outline) outline->Hide();
    // The "Shoot" animation fires the ball at its firing moment; without an animator it fires now.
    if (animator)
        animator->Play("Shoot");
    else
        SpawnBall();
}

void AimSpawner::SpawnBall() {
    if (BallManager* manager = BallManager::Instance())
        if (Ball* ball = manager->SpawnBall(MuzzlePosition(), engine::IdentityRotation()))
            ball->AddForce({_spawnBallVelocity.x, _spawnBallVelocity.y, 0.0f});
    // The line keeps its last shape; the dots go.
    if (trajectory) trajectory->SetActive(false);
    ++_spawnedBullets;
    WriteCounter();
    PrepareBall();
    if (spawnFeedbacks) spawnFeedbacks->Play();
}

void AimSpawner::PrepareBall() {
    // With the queue used up, the flag goes down and StartAim refuses from here on.
    if (_ballsInOrder.empty()) {
        _hasBall = false;
        return;
    }
    Ball* next = _ballsInOrder.front();
    _ballsInOrder.erase(_ballsInOrder.begin());
    // Raised before the hop begins, so the player can already aim while the display ball is
    // waiting or in the air. Without a tween engine the ball still counts as ready but stays where
    // it is.
    _hasBall = true;
    const float delay = _firstPrepared ? ballMoveDelay : 0.0f;
    _firstPrepared = true;
    auto* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens || !next) return;
    engine::Ref<engine::GameObject> object(&next->gameObject());
    // The landing point is read now, so a muzzle that moves during the delay or the hop does not
    // shift it.
    tweens->Jump(next->transform(), MuzzlePosition(), 1.0f, 1, ballMoveDur)
        .SetDelay(delay)
        .OnComplete([object] {
            // Hides the display ball once it has landed in the barrel; the Ref covers a ball
            // destroyed before then.
            if (engine::GameObject* g = object.Get()) g->SetActive(false);
        });
}

void AimSpawner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<AimSpawner>("AimSpawner",
                                    "A cannon that shoots a counted number of balls where the finger's pull "
                                    "aims it, with a dotted preview.")
        .BS_FIELD(ballMoveDelay,
                  "Wait before the next display ball hops into the barrel (none for the first).", "s")
        .BS_FIELD(ballMoveDur, "How long that hop lasts.", "s")
        .BS_FIELD(amount, "Shots on the counter at the start.", "shots")
        .Range(0, 1000000)
        .BS_FIELD(iteration, "Points of the aim preview.", "points")
        .Range(0, 1000)
        .BS_FIELD(force, "Launch speed per world unit of pull.", "units/s per unit")
        .BS_FIELD(mouseDeltaMagnitude, "Longest pull that counts.", "units")
        .BS_FIELD(spawnPoint, "The muzzle: balls leave from it, along its forward axis.")
        .BS_FIELD(lineRenderer, "Draws the aim preview as a line.")
        .BS_FIELD(trajectory, "Draws the aim preview as dots.")
        .BS_FIELD(amountText, "Shows the shots left.")
        .BS_FIELD(animator, "Plays \"Shoot\", whose animation fires the shot.")
        .BS_FIELD(spawnFeedbacks, "Played on every shot.")
        .BS_FIELD(outline, "Shown while aiming.")
        .BS_METHOD(SpawnBall);
}

}  // namespace game
