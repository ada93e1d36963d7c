#include "game/ballsystem/Ball.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/TweenEngine.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "game/ballsystem/IBallMultiplier.h"
#include "kit/modules/sound/SoundData.h"

namespace game {

using engine::Vector3;

namespace {
constexpr const char* kBallTag = "Ball";
}

void Ball::OnCreate() {
    // Room for a few barred gates from the start: a pooled ball's later lives allocate nothing.
    _registeredMultipliers.reserve(8);
    // A template that leaves its parts unset still works with the parts on its own object.
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (!col) col = GetComponent<engine::Collider>();
    if (!trailRenderer) trailRenderer = GetComponentInChildren<engine::TrailRenderer>(true);
}

// Casts across from the interface to the component that the same object also is. A multiplier that
// is no component gives a default id, both when stored and when compared, which leaves the address
// alone to decide.
engine::ObjectId Ball::IdOf(const IBallMultiplier& multiplier) {
    auto* c = dynamic_cast<const engine::Component*>(&multiplier);
    return c ? c->Id() : engine::ObjectId{};
}

bool Ball::IsBarredFrom(const IBallMultiplier& multiplier) const {
    for (const Barred& b : _registeredMultipliers)
        if (b.multiplier == &multiplier && b.id == IdOf(multiplier)) return true;
    return false;
}

void Ball::Setup(BallManager& ballManager, int32_t id) {
    if (isBasketBall && body) body->transform().SetLocalScale(Vector3(1.0f));
    if (_value != 1) SetValue(1);
    _ballID = id;
    _ballManager = &ballManager;
    _goal.Reset();
    // A roll-back of an earlier life must not drag this one away and remove it, nor a basket's
    // growth undo the scale just reset.
    _rollBack.Kill();
    _grow.Kill();
    if (rb) {
        rb->SetVelocity(Vector3(0.0f));
        rb->SetAngularVelocity(Vector3(0.0f));
    }
    _registeredMultipliers.clear();
    if (trailRenderer) trailRenderer->Clear();
    if (col) col->SetEnabled(true);
}

Vector3 Ball::GetVelocity() const {
    return rb ? rb->Velocity() : Vector3(0.0f);
}

void Ball::Respawn(IBallMultiplier&, const Vector3& velocity) {
    if (col) col->SetEnabled(true);
    if (rb) rb->SetVelocity(velocity);
    if (trailRenderer) trailRenderer->Clear();
}

// The list is built anew, with the making gate first: when a ball barred from gate A crosses gate
// B, a copy gets B, A and can multiply at neither, while a third gate C still works.
void Ball::OnMultiplay(IBallMultiplier& multiplier, const Ball& source, const Vector3& velocity) {
    _registeredMultipliers.clear();
    _registeredMultipliers.push_back({&multiplier, IdOf(multiplier)});
    // A ball that is its own source is left out, since inserting a vector's own range into itself
    // is not allowed.
    if (&source != this)
        _registeredMultipliers.insert(_registeredMultipliers.end(), source._registeredMultipliers.begin(),
                                      source._registeredMultipliers.end());
    if (rb) {
        rb->SetVelocity(velocity);
        rb->SetAngularVelocity(source.rb ? source.rb->AngularVelocity() : Vector3(0.0f));
    }
}

void Ball::Die() {
    _goal.Reset();
    gameObject().SetActive(false);
}

void Ball::RollBack() {
    if (col) col->SetEnabled(false);
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) {
        if (_ballManager) _ballManager->DestroyBall(this);
        return;
    }
    // One roll-back at a time: already sinking, the first one's end removes the ball, and a second
    // tween would be one that Setup cannot reach.
    if (_rollBack.IsActive()) return;
    engine::Ref<Ball> self(this);
    _rollBack = tweens->Move(transform(), transform().Position() + Vector3(0.0f, -1.0f, 0.5f), 0.2f)
                    .OnComplete([self] {
                        Ball* ball = self.Get();
                        if (ball && ball->_ballManager) ball->_ballManager->DestroyBall(ball);
                    });
}

void Ball::KillRollBack() {
    if (engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>()) tweens->Kill(transform());
    Vector3 p = transform().Position();
    if (std::fabs(p.z) > 0.1f) transform().SetPosition({p.x, p.y, 0.0f});
    if (col && !col->Enabled()) col->SetEnabled(true);
    StopAllRoutines();
}

void Ball::AddForce(const Vector3& velocity) {
    if (rb) rb->SetVelocity(velocity);
}

void Ball::ScoreGoalBasket(Basket*) {
    if (!body) return;
    if (engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>())
        _grow = tweens->LocalScale(body->transform(), 1.25f, 0.1f);
}

void Ball::SetValue(int32_t value) {
    _value = std::max(value, 1);
    if (!body) return;
    // Bigger by a quarter for each doubling, up to twice the size: a carrier of hundreds stands out
    // without covering its neighbours. Only the visible part grows; the collider stays as it is.
    const float grow = 1.0f + 0.25f * std::log2(static_cast<float>(_value));
    body->transform().SetLocalScale(Vector3(std::min(grow, 2.0f)));
}

void Ball::ReachedGoal(Goal& goal) {
    _goal = &goal;
}

void Ball::DieFromBallDestroyer(BallDestroyer*) {
    if (_ballManager) _ballManager->DestroyBallWithFeedback(this);
}

void Ball::OnTriggerEnter(engine::Collider& other) {
    IBallMultiplier* multiplier = other.gameObject().GetComponentInParent<IBallMultiplier>();
    // The null test must come first, as the other two use the multiplier. A barred ball is turned
    // away before the gate is asked whether it can multiply.
    if (!multiplier || IsBarredFrom(*multiplier) || !multiplier->CanMultiplay()) return;
    // Only the balls a gate makes carry it in their lists: this one may multiply here again after
    // leaving the trigger and entering it once more.
    if (_ballManager) _ballManager->MultiplayBall(*this, *multiplier);
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
    // Balls landing on a ball held by a goal count for that goal.
    if (collision.gameObject && collision.gameObject->CompareTag(kBallTag)) {
        // `other` is the ball that was hit and `this` the one arriving; GetGoal is null unless the
        // hit ball rests in a goal, so ordinary contacts between balls stop here.
        if (Ball* other = collision.gameObject->GetComponentInParent<Ball>())
            if (Goal* goal = other->GetGoal()) goal->BallCollision(*other, *this);
    }
    if (hitSound) hitSound->Play();
}

void Ball::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Ball>(
         "Ball", "A ball of the stream: multiplied by gates, counted by goals, pooled by the ball manager.")
        .BS_FIELD(rb, "Its rigid body.")
        .BS_FIELD(trailRenderer, "Its trail, cleared when the ball is placed anew.")
        .BS_FIELD(body, "The visible part (baskets scale it).")
        .BS_FIELD(col, "Its collider.")
        .BS_FIELD(hitSound, "Played on every collision when set.")
        .BS_FIELD(isBasketBall, "A basket ball: its body's scale goes back to 1 at every set-up.")
        .BS_METHOD(Die)
        .BS_METHOD(RollBack)
        .BS_METHOD(KillRollBack);
}

}  // namespace game
