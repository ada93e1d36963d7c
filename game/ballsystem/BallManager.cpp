#include "game/ballsystem/BallManager.h"

#include <algorithm>
#include <string>

#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/NumberPopup.h"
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
    if (ballPool && !_pool.HasFactory()) _pool.SetFactory(ballPool->Factory());
}

void BallManager::OnStart() {
    if (ballPoolPrewarm > 0 && _pool.HasFactory()) _pool.Prewarm(static_cast<size_t>(ballPoolPrewarm));
}

void BallManager::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

void BallManager::Register(Ball& ball) {
    if (!ball._inPlay) {
        ball._inPlay = true;
        _allBalls.push_back(&ball);
    }
    ball.Setup(*this, _currentId);
    ++_currentId;
}

Ball* BallManager::SpawnBall(const Vector3& position, const engine::Quaternion& rotation) {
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

void BallManager::DestroyBall(Ball* ball) {
    if (!ball || !ball->_inPlay || ball->_ballManager != this) return;
    ball->Die();
    UnRegisterBall(ball);
}

void BallManager::DestroyBallWithFeedback(Ball* ball) {
    if (!ball || !ball->_inPlay || ball->_ballManager != this) return;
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
        Ball* n = SpawnBall(p, engine::IdentityRotation());
        if (n) {
            Ball* source = crossing.Get();
            // Gone back to the pool and out again, the object is another ball now: its barred gates
            // and spin are not the crossing ball's.
            if (source && source->BallID() != life) source = nullptr;
            n->OnMultiplay(*gate, source ? *source : *n, v);
        }
        if (multiplayFeedbacks) multiplayFeedbacks->Play();
        co_await engine::WaitForSeconds(_multiplayDelay);
    }
}

void BallManager::OnBallDamagedGoal(Ball& ball, Goal* goal) {
    const float amount = (moneyUpgradeableValue ? moneyUpgradeableValue->CurrentValue() : 0.0f) +
                         static_cast<float>(ballMoneyValue);
    if (moneyWallet) moneyWallet->Add(amount);
    if (!damageNumber) return;
    // One counter per goal: a "+N" per ball of a busy goal piled up into an unreadable blob.
    if (goal)
        damageNumber->SpawnCounter(*goal, ball.transform().Position(), amount);
    else
        damageNumber->Spawn(ball.transform().Position(), engine::NumberPopup::PlusText(amount));
}

void BallManager::DespawnAllBalls() {
    for (Ball* ball : _allBalls) {
        ball->_inPlay = false;
        _pool.Despawn(&ball->gameObject());
    }
    _allBalls.clear();
    StopAllRoutines();
}

void BallManager::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<BallManager>("BallManager")
        .BS_FIELD(multiplayDelay)
        .BS_FIELD(ballPool)
        .BS_FIELD(ballPoolPrewarm)
        .Range(0, 10000)
        .BS_FIELD(ballMoneyValue)
        .BS_FIELD(moneyWallet)
        .BS_FIELD(moneyUpgradeableValue)
        .BS_FIELD(damageNumber)
        .BS_FIELD(ballDieParticle)
        .BS_FIELD(multiplayFeedbacks)
        .BS_FIELD(multiplayStartFeedbacks)
        .BS_METHOD(DespawnAllBalls);
}

}  // namespace game
