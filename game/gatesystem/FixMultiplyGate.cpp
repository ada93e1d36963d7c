/*
 * Answers a multiplier's questions from authored fields: how many balls, where they appear and how
 * fast they leave. The amount is read live, while the label is written once at creation. Position
 * and velocity are chosen independently, so balls can start at the exit point and still keep the
 * entering ball's velocity.
 */
#include "game/gatesystem/FixMultiplyGate.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"
#include "game/ballsystem/Ball.h"

namespace game {

using engine::Vector3;

void FixMultiplyGate::OnCreate() {
    if (amountText) amountText->SetText("X" + std::to_string(multiplyAmount));
}

Vector3 FixMultiplyGate::VelocityDirection() const {
    return spawnPoint ? spawnPoint->transform().Up() : transform().Up();
}

void FixMultiplyGate::OnMultiplay() {
    if (_isAnimating || !amountText) return;
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    // Set only once the tween engine is known to exist; set earlier, the flag would stay true with
    // no tween to clear it. The callback goes through a Ref because the gate may be gone by then.
    _isAnimating = true;
    engine::Ref<FixMultiplyGate> self(this);
    tweens->PunchScale(amountText->transform(), Vector3(0.1f), 0.2f, 10.0f, 1.0f).OnKill([self] {
        if (FixMultiplyGate* gate = self.Get()) gate->_isAnimating = false;
    });
}

Vector3 FixMultiplyGate::GetSpawnPoint(Ball& ball) {
    // With no exit point, balls appear at the entering ball even when `spawnFromCenter` is on.
    if (spawnFromCenter && spawnPoint) return spawnPoint->transform().Position();
    return ball.transform().Position();
}

Vector3 FixMultiplyGate::GetVelocity(Ball& ball) {
    if (adjustVelocity) return VelocityDirection() * spawnForce;
    return ball.GetVelocity();
}

void FixMultiplyGate::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<FixMultiplyGate>("FixMultiplyGate")
        .BS_FIELD(spawnForce)
        .BS_FIELD(multiplyAmount)
        .Range(1, 100)
        .BS_FIELD(spawnPoint)
        .BS_FIELD(amountText)
        .BS_FIELD(spawnFromCenter)
        .BS_FIELD(adjustVelocity);
}

}  // namespace game
