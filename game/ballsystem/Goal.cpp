#include "game/ballsystem/Goal.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/core/Level.h"
#include "game/core/LevelChunk.h"

namespace game {

using engine::Vector3;

void Goal::OnStart() {
    _ballManager = BallManager::Instance();
    // Each scoring ball takes at least one health: the records of a goal's whole life are made now, so
    // no frame of play grows them (held balls landing after completion may still add a few).
    const size_t balls = static_cast<size_t>(std::clamp(maxHealth, 0, kRecordsAhead));
    _pileTop.reserve(256);
    _loose.reserve(256);
    _ballIDs.reserve(balls);
    _allBalls.reserve(balls);
    SetCurrentHealth(maxHealth);
    // Drawn before the first frame, so the first ball already meets the surface the health says.
    RebuildSurface();
}

bool Goal::HasScored(int32_t id) const {
    // Negative identifiers have no bit and are searched for in the list.
    if (id < 0) return std::find(_ballIDs.begin(), _ballIDs.end(), id) != _ballIDs.end();
    // Identifier 130 is bit 2 of word 2; a word past the end means it has not scored.
    const size_t word = static_cast<size_t>(id) / 64;
    return word < _scoredBits.size() && (_scoredBits[word] >> (static_cast<size_t>(id) % 64)) & 1u;
}

void Goal::RememberScored(int32_t id) {
    _ballIDs.push_back(id);
    if (id < 0) return;
    const size_t word = static_cast<size_t>(id) / 64;
    // Growing to at least double keeps resizes rare: with 2 words, identifier 200 needs word 3 and
    // the size becomes 4.
    if (word >= _scoredBits.size()) _scoredBits.resize(std::max(word + 1, _scoredBits.size() * 2), 0);
    _scoredBits[word] |= uint64_t{1} << (static_cast<size_t>(id) % 64);
}

void Goal::RememberBall(Ball& ball) {
    const engine::ObjectId id = ball.Id();
    // A pooled ball can come back under a new identifier; the matching generation shows that its
    // object is already held. Another object in the same slot has a different generation and is
    // added.
    if (id.index < _heldGenerations.size() && _heldGenerations[id.index] == id.generation) return;
    if (id.index >= _heldGenerations.size())
        _heldGenerations.resize(std::max<size_t>(id.index + 1, _heldGenerations.size() * 2), 0);
    _heldGenerations[id.index] = id.generation;
    _allBalls.emplace_back(&ball);
}

void Goal::SetCurrentHealth(int32_t value) {
    if (value == _currentHealth) return;
    const int32_t before = _currentHealth;
    if (value < 0) {
        _currentHealth = 0;
        Die();
    } else {
        _currentHealth = std::min(value, maxHealth);
        if (_currentHealth <= 0) {
            Die();
        } else {
            OnHealthChanged.Invoke(_currentHealth);
            // A ball of value k lowers the health by k and counts k; any other write counts one.
            if (LevelChunk* chunk = _levelChunk.Get())
                if (Level* level = chunk->Level())
                    level->AddToMainAdjective(std::max(1, before - _currentHealth));
        }
    }
    Redraw();
}

void Goal::Setup(LevelChunk* levelChunk) {
    _levelChunk = levelChunk;
}

void Goal::Redraw() {
    const float r = maxHealth > 0 ? engine::Clamp01(static_cast<float>(_currentHealth) / maxHealth) : 0.0f;
    const float y = stretchLength + (0.0f - stretchLength) * r;
    if (splinePath && splinePath->PointCount() > 1) {
        splinePath->SetPointPosition(1, {0.0f, y, 0.0f}, engine::SplineSpace::Local);
        if (textContainer)
            textContainer->transform().SetLocalPosition(
                splinePath->GetPointPosition(1, engine::SplineSpace::Local));
    }
    if (healthText)
        healthText->SetText(std::to_string(maxHealth - _currentHealth) + "/" + std::to_string(maxHealth));
    // Many balls may score in one frame: the surface and its collider follow once, at the frame's end.
    _surfaceDirty = true;
    if (healthText && !_isShaking) {
        if (engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>()) {
            _isShaking = true;
            engine::Ref<Goal> self(this);
            engine::Transform& label = healthText->transform();
            tweens->PunchScale(label, Vector3(0.2f), 0.2f, 10.0f, 1.0f).OnKill([self] {
                Goal* goal = self.Get();
                if (!goal) return;
                goal->_isShaking = false;
                if (goal->healthText) goal->healthText->transform().SetLocalScale(Vector3(1.0f));
            });
        }
    }
}

void Goal::OnLateUpdate() {
    if (_surfaceDirty) RebuildSurface();
}

void Goal::RebuildSurface() {
    _surfaceDirty = false;
    if (!splinePath) return;
    // The collider takes the mesh as it is: bring the mesh up to the moved point first, unless the
    // path has already rebuilt itself this frame.
    if (splinePath->IsDirty()) splinePath->RebuildImmediate();
    if (splineMesh) splineMesh->RefreshCollider();
}

namespace {
float RadiusOf(const Ball& ball) {
    const auto* sphere = dynamic_cast<const engine::SphereCollider*>(ball.col);
    return sphere ? sphere->radius : 0.15f;
}
}  // namespace

float Goal::RimHeight() const {
    if (!splinePath || splinePath->PointCount() < 2) return transform().Position().y;
    return std::max(splinePath->GetPointPosition(0).y,
                    splinePath->GetPointPosition(splinePath->PointCount() - 1).y);
}

void Goal::OnFixedUpdate() {
    if (goalType != GoalType::HoldBalls || !_isAlive || !_ballManager || !splinePath ||
        splinePath->PointCount() < 2)
        return;
    const Vector3 first = splinePath->GetPointPosition(0);
    const Vector3 last = splinePath->GetPointPosition(splinePath->PointCount() - 1);
    const float ceiling = RimHeight() + overflowHeight;
    const float left = std::min(first.x, last.x);
    const float right = std::max(first.x, last.x);
    const float middle = 0.5f * (left + right);
    const std::vector<Ball*>& balls = _ballManager->AllBalls();
    // A ball rolling away or inside a gate has its collider off: it is not on the pile.
    auto onPlay = [](const Ball& b) { return b.col && b.col->Enabled(); };

    // The held balls, which a loose ball can touch, and the loose balls over the goal that never
    // scored here, lowest first: a ball taken in is touched by the next ones up, so a whole heap that
    // heard no contact joins the pile in one step.
    _pileTop.clear();
    _loose.clear();
    float top = -std::numeric_limits<float>::infinity();
    for (Ball* ball : balls) {
        if (!onPlay(*ball)) continue;
        const Vector3 p = ball->transform().Position();
        if (ball->GetGoal() == this) {
            _pileTop.push_back({ball, p, RadiusOf(*ball)});
            top = std::max(top, p.y);
        } else if (p.x >= left && p.x <= right && !HasScored(ball->BallID())) {
            _loose.push_back({p.y, ball});
        }
    }
    std::sort(_loose.begin(), _loose.end(), [](const Loose& a, const Loose& b) { return a.y < b.y; });
    for (const Loose& loose : _loose) {
        if (!_isAlive) return;
        const float r = RadiusOf(*loose.ball);
        // Above the pile's top and a ball's reach: this one and all after it are in the air.
        if (loose.y > top + 2.0f * r + kTouchSlack) break;
        const Vector3 p = loose.ball->transform().Position();
        if (!TakeTouchingBall(*loose.ball, p)) continue;
        _pileTop.push_back({loose.ball, p, r});
        top = std::max(top, p.y);
    }

    // Backwards: a ball removed at once leaves the list.
    for (size_t i = balls.size(); i-- > 0 && _isAlive;) {
        if (i >= balls.size()) continue;
        Ball* ball = balls[i];
        if (ball->GetGoal() != this || !onPlay(*ball)) continue;
        const Vector3 p = ball->transform().Position();
        if (p.y <= ceiling || p.x < left || p.x > right) continue;
        const float side = p.x < middle ? -1.0f : 1.0f;
        const float toEnd = side < 0.0f ? p.x - left : right - p.x;
        // At an end the ball rolls off.
        if (toEnd < kRollOffReach) {
            ball->RollBack();
            continue;
        }
        // A flood faster than the slide carries away (gates emptying into the pile at the ball budget)
        // would still build a tower: what stands a further kPopAbove up bursts at once, with the
        // ball's death effect, and its place in the budget goes back into the stream.
        if (p.y > ceiling + kPopAbove) {
            _ballManager->DestroyBallWithFeedback(ball);
            continue;
        }
        // Sliding outwards, the ball shoves the ones beside it: the top of the pile spreads to the
        // ends instead of standing as a tower.
        Vector3 v = ball->GetVelocity();
        if (v.x * side < overflowSpeed) {
            v.x = side * overflowSpeed;
            ball->AddForce(v);
        }
    }
}

bool Goal::TakeTouchingBall(Ball& ball, const Vector3& position) {
    // A ball that touched another before that one reached the pile hears no new contact with it: seen
    // against a held ball, it has landed on the pile all the same.
    if (HasScored(ball.BallID())) return false;
    const float r = RadiusOf(ball);
    for (const PileBall& held : _pileTop) {
        const float reach = r + held.radius + kTouchSlack;
        const Vector3 d = held.position - position;
        if (glm::dot(d, d) > reach * reach) continue;
        Ball* other = held.ball.Get();
        if (!other || other->GetGoal() != this || !other->col || !other->col->Enabled()) continue;
        // Scored as landing on a held ball is, but no held ball rolls away for it: the slide above
        // makes room for the pile, and a goal whose surplus sinks by the hundred brings them all back
        // at once, into the pile, when it completes.
        RememberScored(ball.BallID());
        Score(ball);
        ball.ReachedGoal(*this);
        RememberBall(ball);
        return true;
    }
    return false;
}

void Goal::Die() {
    if (!_isAlive) return;
    // Set before the event, so a listener that reaches this goal again cannot complete it twice.
    _isAlive = false;
    OnCompleted.Invoke();
    gameObject().SetActive(false);
    for (const engine::Ref<Ball>& ref : _allBalls)
        if (Ball* ball = ref.Get()) ball->KillRollBack();
}

void Goal::OnCollision(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    if (Ball* ball = collision.gameObject->GetComponentInParent<Ball>()) AddBall(*ball);
}

void Goal::OnTrigger(engine::Collider&) {}

void Goal::Score(Ball& ball) {
    SetCurrentHealth(_currentHealth - ball.Value());
    if (scoreFeedbacks) scoreFeedbacks->Play();
    if (_ballManager) _ballManager->OnBallDamagedGoal(ball, this);
}

void Goal::AddBall(Ball& ball) {
    // A ball can touch the goal many times; the first contact under its identifier is the one that
    // scores.
    if (HasScored(ball.BallID())) return;
    RememberScored(ball.BallID());
    Score(ball);
    RememberBall(ball);
    if (goalType == GoalType::DestroyBallImmediate) {
        if (_ballManager) _ballManager->DestroyBall(&ball);
        return;
    }
    ball.ReachedGoal(*this);
    // Counts all scores, not the balls still here: with maxOnTop at 70, the 71st and each later
    // ball sets off a roll.
    if (static_cast<int64_t>(_ballIDs.size()) > maxOnTop) ball.RollBack();
}

void Goal::BallCollision(Ball& mainBall, Ball& ball) {
    // A goal that destroys balls at once holds none, so contacts between balls do not score there.
    if (goalType == GoalType::DestroyBallImmediate || HasScored(ball.BallID())) return;
    RememberScored(ball.BallID());
    Score(ball);
    ball.ReachedGoal(*this);
    if (static_cast<int64_t>(_ballIDs.size()) > maxOnTop) mainBall.RollBack();
    RememberBall(ball);
}

// The argument only selects the overload; the table is static, so the returned reference stays
// valid.
const engine::EnumTable<Goal::GoalType>& NameTable(Goal::GoalType) {
    using E = Goal::GoalType;
    static constexpr engine::EnumEntry<E> names[] = {{E::DestroyBallImmediate, "DestroyBallImmediate"},
                                                     {E::HoldBalls, "HoldBalls"}};
    static constexpr engine::EnumTable<E> table("GoalType", names);
    return table;
}

void Goal::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Goal>("Goal",
                              "A chunk's goal: a sagging net that counts the balls it needs, shows what is "
                              "left, and completes the chunk when full.")
        .BS_FIELD(goalType,
                  "Whether balls on it are destroyed as they score or held on top (surplus rolls away).")
        .BS_FIELD(maxHealth, "Balls needed to complete the goal.", "balls")
        .Range(1, 100000)  // a goal of 0 balls could never be filled
        .BS_FIELD(maxOnTop,
                  "Balls a holding goal scores (all that ever scored, not those on top) before each further "
                  "one rolls a ball away.",
                  "balls")
        .Range(0, 10000)
        .BS_FIELD(overflowHeight,
                  "How far above the rim a held ball may stand; above it the ball slides to the nearer "
                  "end and rolls away there.",
                  "units")
        .Range(0, 100)
        .BS_FIELD(overflowSpeed, "Sideways speed of a ball sliding off the top of the pile.", "units/s")
        .Range(0, 100)
        .BS_FIELD(stretchLength, "How far the middle sags when the goal is full; negative is down.", "units")
        .BS_FIELD(healthText, "Shows the balls still needed.")
        .BS_FIELD(splinePath, "The goal's shape; its point 1 is the sagging middle.")
        .BS_FIELD(textContainer, "Carries the label, kept at spline point 1.")
        .BS_FIELD(splineMesh, "The visible and solid surface built along the spline.")
        .BS_FIELD(scoreFeedbacks, "Played for every scoring ball.");
}

}  // namespace game
