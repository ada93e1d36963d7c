/*
 * Supplies the label, exit position and exit velocity of a gate with a constant multiplier. The
 * two exit choices are independent: `spawnFromCenter` decides where balls appear and
 * `adjustVelocity` how they move, each otherwise taking the value from the entering ball.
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
    // Without an exit point, the gate's own up axis serves as the exit direction.
    return spawnPoint ? spawnPoint->transform().Up() : transform().Up();
}

void FixMultiplyGate::OnMultiplay() {
    if (_isAnimating || !amountText) return;
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    // Set only after the early returns, so a gate without a label or tween engine cannot stay
    // marked as animating.
    _isAnimating = true;
    // The callback may run after the gate is destroyed, so it holds a Ref and checks it instead of
    // capturing `this`.
    engine::Ref<FixMultiplyGate> self(this);
    tweens->PunchScale(amountText->transform(), Vector3(0.1f), 0.2f, 10.0f, 1.0f).OnKill([self] {
        if (FixMultiplyGate* gate = self.Get()) gate->_isAnimating = false;
    });
}

Vector3 FixMultiplyGate::GetSpawnPoint(Ball& ball) {
    // Both conditions are needed: with the option on but no exit point set, balls still appear at
    // the entering ball.
    if (spawnFromCenter && spawnPoint) return spawnPoint->transform().Position();
    return ball.transform().Position();
}

Vector3 FixMultiplyGate::GetVelocity(Ball& ball) {
    if (adjustVelocity) return VelocityDirection() * spawnForce;
    return ball.GetVelocity();
}

void FixMultiplyGate::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<FixMultiplyGate>(
         "FixMultiplyGate", "A fixed gate: every ball that enters leaves as a set number of balls.")
        .BS_FIELD(spawnForce, "Exit speed when adjustVelocity is on.", "units/s")
        .BS_FIELD(multiplyAmount, "Balls after the multiplication, the entering one included.", "balls")
        .Range(1, 100)
        .BS_FIELD(spawnPoint, "The exit point; its up direction is the exit direction.")
        .BS_FIELD(amountText, "Shows \"X\" and the amount.")
        .BS_FIELD(spawnFromCenter, "Balls appear at the exit point instead of where the entering ball is.")
        .BS_FIELD(adjustVelocity,
                  "Balls leave along the exit point's up at spawnForce instead of keeping the entering "
                  "ball's velocity.");
}

}  // namespace game
