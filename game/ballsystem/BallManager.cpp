#include "game/ballsystem/BallManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/NumberPopup.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/Goal.h"
#include "game/ballsystem/IBallMultiplier.h"
#include "game/core/UpgradeableValue.h"
#include "kit/modules/wallet/Wallet.h"

namespace game {

using engine::Vector3;

void BallManager::OnCreate() {
    _multiplayDelay = multiplayDelay;
    s_instance = this;
    // A factory that is already set wins over the ballPool template.
    if (ballPool && !_pool.HasFactory()) _pool.SetFactory(ballPool->Factory());
}

void BallManager::OnStart() {
    // Every ball the budget can put in play is built as the level loads, and Bullet's pair pools are
    // sized for them, so no frame of play builds a ball or grows a pool. With a frame budget (a
    // browser, where a long frame blocks the page) the balls come a few per frame, before a player can
    // press PLAY; a ball asked for sooner is built then.
    const int32_t prewarm = std::max(ballPoolPrewarm, ballBudget);
    _allBalls.reserve(static_cast<size_t>(std::max(prewarm, 0)));
    _prewarmTarget = prewarm > 0 && _pool.HasFactory() ? static_cast<size_t>(prewarm) : 0;
    if (PrewarmSome(1))
        SizePhysicsPools();
    else
        StartRoutine(PrewarmRest());
}

bool BallManager::PrewarmSome(size_t atLeast) {
    for (size_t made = 0; _pool.ActiveCount() + _pool.InactiveCount() < _prewarmTarget; ++made) {
        if (made >= atLeast && engine().FrameTimeUp()) return false;
        const size_t before = _pool.InactiveCount();
        _pool.Prewarm(before + 1);
        if (_pool.InactiveCount() == before) break;  // the factory builds nothing: logged by the pool
    }
    return true;
}

engine::Routine BallManager::PrewarmRest() {
    constexpr size_t kBallsPerFrame = 4;  // at least, so a busy frame still gets on with it
    while (!PrewarmSome(kBallsPerFrame)) co_await engine::NextFrame();
    SizePhysicsPools();
}

void BallManager::SizePhysicsPools() {
    if (ballBudget > 0)
        if (auto* physics = engine().GetSystem<engine::PhysicsWorld>()) physics->ReserveForBodies(ballBudget);
}

void BallManager::OnDestroy() {
    // A newer manager may have taken over s_instance; its pointer must stay.
    if (s_instance == this) s_instance = nullptr;
}

void BallManager::Register(Ball& ball) {
    if (!ball._inPlay) {
        ball._inPlay = true;
        _allBalls.push_back(&ball);
    }
    ball.Setup(*this, _currentId);
    ++_currentId;
    ++_valueSpawned;
    _peakLive = std::max(_peakLive, _allBalls.size());
    _peakValue = std::max(_peakValue, 1);
}

Ball* BallManager::SpawnBall(const Vector3& position, const engine::Quaternion& rotation) {
    if (AtBudget()) {
        Fold(nullptr, -1, 1);
        return nullptr;
    }
    return Take(position, rotation);
}

Ball* BallManager::Take(const Vector3& position, const engine::Quaternion& rotation) {
    engine::GameObject* object = _pool.Spawn(position, rotation);
    if (!object) return nullptr;
    Ball* ball = object->GetComponent<Ball>();
    if (!ball) {
        engine::Log::Error("BallManager on \"" + gameObject().Path() + "\": the ball template \"" +
                           object->Name() + "\" has no Ball component");
        _pool.Despawn(object);
        return nullptr;
    }
    Register(*ball);
    return ball;
}

void BallManager::Fold(Ball* preferred, int32_t preferredId, int32_t value) {
    Ball* carrier = preferred;
    if (!carrier || !carrier->_inPlay || carrier->_ballManager != this || carrier->BallID() != preferredId)
        carrier = _allBalls.empty() ? nullptr : _allBalls.back();
    if (!carrier) return;
    // Saturates far above anything a goal asks for.
    const int64_t sum = static_cast<int64_t>(carrier->Value()) + value;
    carrier->SetValue(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX / 2)));
    _valueSpawned += value;
    _peakValue = std::max(_peakValue, carrier->Value());
}

bool BallManager::AtFrameLimit() {
    if (newBallsPerFrame <= 0) return false;
    const uint64_t frame = engine().time().FrameCount();
    if (frame != _newBallsFrame) {
        _newBallsFrame = frame;
        _newBallsThisFrame = 0;
    }
    return _newBallsThisFrame >= newBallsPerFrame;
}

void BallManager::DestroyBall(Ball* ball) {
    if (!ball || !ball->_inPlay || ball->_ballManager != this) return;
    ball->Die();
    UnRegisterBall(ball);
}

void BallManager::DestroyBallWithFeedback(Ball* ball) {
    if (!ball || !ball->_inPlay || ball->_ballManager != this) return;
    // Read first, so the effect's place does not depend on what Die does to the ball.
    Vector3 at = ball->transform().Position();
    ball->Die();
    if (ballDieParticle) {
        ballDieParticle->transform().SetPosition(at);
        ballDieParticle->Play();
    }
    UnRegisterBall(ball);
}

void BallManager::UnRegisterBall(Ball* ball) {
    if (!ball || !ball->_inPlay || ball->_ballManager != this) return;
    // Balls leave in any order; the list keeps the order of registration of those that stay.
    auto it = std::find(_allBalls.begin(), _allBalls.end(), ball);
    if (it != _allBalls.end()) _allBalls.erase(it);
    ball->_inPlay = false;
    _pool.Despawn(&ball->gameObject());
}

void BallManager::MultiplayBall(Ball& ball, IBallMultiplier& ballMultiplier) {
    engine::Ref<engine::Component> gate(dynamic_cast<engine::Component*>(&ballMultiplier));
    StartRoutine(Multiply(engine::Ref<Ball>(&ball), &ballMultiplier, gate));
}

engine::Routine BallManager::Multiply(engine::Ref<Ball> crossing, IBallMultiplier* gate,
                                      engine::Ref<engine::Component> gateRef) {
    ++_activeMultiplications;
    struct Count {
        int& n;
        ~Count() { --n; }
    } count{_activeMultiplications};
    // A gate that is not a component cannot be checked for life; it is trusted to outlive its balls.
    const bool gateIsComponent = gateRef.Id().index != 0;
    auto gateAlive = [&] { return !gateIsComponent || gateRef.Get() != nullptr; };

    Ball* b = crossing.Get();
    if (!b || !gateAlive()) co_return;
    const int32_t life = b->BallID();
    // Every ball out of this crossing stands for as many as the crossing ball did.
    const int32_t value = b->Value();
    gate->StartMultiply(*b);
    if (multiplayStartFeedbacks) multiplayStartFeedbacks->Play();
    const Vector3 p = gate->GetSpawnPoint(*b);
    const Vector3 v = gate->ShouldAdjustVelocity() ? gate->GetVelocity(*b) : b->GetVelocity();
    b->transform().SetPosition(p);
    b->Respawn(*gate, v);
    gate->OnMultiplay();
    co_await engine::WaitForSeconds(_multiplayDelay);
    // The crossing ball may be gone meanwhile (a shredder): the new balls still come out.
    for (int32_t i = 0;; ++i) {
        if (!gateAlive() || i >= gate->MultiplayAmount() - 1) co_return;
        gate->OnMultiplay();
        if (AtBudget() || AtFrameLimit()) {
            Fold(crossing.Get(), life, value);
        } else if (Ball* n = Take(p, engine::IdentityRotation())) {
            ++_newBallsThisFrame;
            Ball* source = crossing.Get();
            // Gone back to the pool and out again, the object is another ball now: its barred gates
            // and spin are not the crossing ball's.
            if (source && source->BallID() != life) source = nullptr;
            n->OnMultiplay(*gate, source ? *source : *n, v);
            if (value != 1) {
                n->SetValue(value);
                _valueSpawned += value - 1;
                _peakValue = std::max(_peakValue, value);
            }
        }
        if (multiplayFeedbacks) multiplayFeedbacks->Play();
        co_await engine::WaitForSeconds(_multiplayDelay);
    }
}

void BallManager::OnBallDamagedGoal(Ball& ball, Goal* goal) {
    const float perBall = (moneyUpgradeableValue ? moneyUpgradeableValue->CurrentValue() : 0.0f) +
                          static_cast<float>(ballMoneyValue);
    const float amount = ball.Value() == 1 ? perBall : perBall * static_cast<float>(ball.Value());
    if (moneyWallet) moneyWallet->Add(amount);
    if (!damageNumber) return;
    // One counter per goal: a "+N" per ball of a busy goal piled up into an unreadable blob.
    if (goal)
        damageNumber->SpawnCounter(*goal, ball.transform().Position(), amount);
    else
        damageNumber->Spawn(ball.transform().Position(), engine::NumberPopup::PlusText(amount));
}

void BallManager::DespawnAllBalls() {
    // UnRegisterBall would erase from the list being walked, so the balls are returned directly
    // and the list is cleared once.
    for (Ball* ball : _allBalls) {
        ball->_inPlay = false;
        _pool.Despawn(&ball->gameObject());
    }
    _allBalls.clear();
    // A waiting multiplication would otherwise put new balls into the emptied field.
    StopAllRoutines();
}

void BallManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BallManager>("BallManager",
                                     "Owns the balls: a pool of ball copies, multiplication through gates "
                                     "within the ball budget, and the money paid when a ball scores.")
        .BS_FIELD(multiplayDelay,
                  "Game time between two balls leaving a gate; read once, when the manager is created.", "s")
        .BS_FIELD(ballPool, "The ball template the pool copies (tagged \"Ball\", with a Ball).")
        .BS_FIELD(ballPoolPrewarm,
                  "Balls built before the first frame so the first stream builds none; at least the budget "
                  "when there is one.",
                  "balls")
        .Range(0, 10000)
        .BS_FIELD(
            ballBudget,
            "Most balls in play at once; 0 for no bound. At the bound a gate makes no more balls: what it "
            "would have made is added to a ball in play as its value, as is a ball a spawner asks for.",
            "balls")
        .Range(0, 100000)
        .BS_FIELD(newBallsPerFrame,
                  "Most balls gates bring out of the pool in one frame; 0 for no bound. Past it a gate's "
                  "new balls are added to a ball in play as its value, as at the budget.",
                  "balls")
        .Range(0, 100000)
        .BS_FIELD(ballMoneyValue, "Money paid for every scoring ball, before upgrades.", "money")
        .BS_FIELD(moneyWallet, "The wallet scoring balls pay into.")
        .BS_FIELD(moneyUpgradeableValue, "The upgradeable extra money per scoring ball.")
        .BS_FIELD(damageNumber, "The \"+N\" shown where a ball scores.")
        .BS_FIELD(ballDieParticle, "Moved to a ball destroyed with feedback and played there.")
        .BS_FIELD(multiplayFeedbacks, "Played after each new ball of a multiplication is placed.")
        .BS_FIELD(multiplayStartFeedbacks, "Played when a multiplication starts.")
        .BS_METHOD(DespawnAllBalls);
}

}  // namespace game
