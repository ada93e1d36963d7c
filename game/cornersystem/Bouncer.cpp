/*
 * Throws balls along one axis and animates the piece that threw them. A strike arrives through
 * Bounce, which starts the recoil and then sets the ball's velocity at once, without waiting for
 * the animation. Taps and drags move the bouncer itself, and a turn changes later throws because
 * Direction is read at each strike. Two flags, one for the recoil and one for the turn, are raised
 * when a tween starts and lowered when it is killed.
 */
#include "game/cornersystem/Bouncer.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Finger.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenEngine.h"
#include "game/core/PlayPlane.h"

namespace game {

engine::Vector3 Bouncer::Direction() const {
    return direction ? direction->transform().Up() : transform().Up();
}

void Bouncer::Bounce(const engine::Collision& collision) {
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    // The flag keeps a second punch from starting on a body that is already displaced. Only the
    // animation is skipped then.
    if (!_isAnimatingBounce && body && tweens) {
        _isAnimatingBounce = true;
        // The tween's callback may run after the bouncer is gone, so it goes through a Ref instead
        // of capturing this.
        engine::Ref<Bouncer> self(this);
        tweens->PunchPosition(body->transform(), RecoilPunch(collision), 0.25f, 10.0f, 1.0f).OnKill([self] {
            if (Bouncer* b = self.Get()) b->_isAnimatingBounce = false;
        });
    }
    // The direction of travel is replaced entirely; only the speed is kept, times bounceAmount.
    if (engine::Rigidbody* rb = collision.rigidbody)
        rb->SetVelocity(Direction() * ThrowSpeed(glm::length(rb->Velocity())));
}

float Bouncer::ThrowSpeed(float speed) const {
    const float thrown = speed * bounceAmount;
    if (thrown <= speed) return thrown;
    // With the defaults, a ball at 4 leaves at 8, and one at 8 would reach 16 but is held to 12.
    // One at 15 is first cut to 12, then raised back to its own 15.
    return std::max(speed, std::min(thrown, maxBounceSpeed));
}

bool Bouncer::CanClick() const {
    return control && !_isAnimatingRotation;
}

void Bouncer::OnClick() {
    engine::TweenEngine* tweens = engine().GetSystem<engine::TweenEngine>();
    // Leaves before the flag is raised: with no tween to lower it again, CanClick would stay
    // false.
    if (!tweens) return;
    _isAnimatingRotation = true;
    engine::Ref<Bouncer> self(this);
    tweens->BlendableLocalRotateBy(transform(), {0.0f, 0.0f, 90.0f}, 0.25f)
        .SetEase(engine::Ease::OutBack)
        .OnKill([self] {
            if (Bouncer* b = self.Get()) b->_isAnimatingRotation = false;
        });
}

void Bouncer::StartDrag(engine::Finger& finger, engine::Camera& dragCamera) {
    _startPos = transform().Position();
    _startMousePos = GetWorldPositionOnPlane(finger.ScreenPosition(), dragCamera);
}

void Bouncer::UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera) {
    // Measured from the start of the drag, not from the last frame, so the grip offset is kept and
    // no error builds up. A bouncer at x = 2 grabbed at 2.5 stands at 3.5 when the finger reaches
    // 4.
    transform().SetPosition(_startPos +
                            (GetWorldPositionOnPlane(finger.ScreenPosition(), dragCamera) - _startMousePos));
}

void Bouncer::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Bouncer>(
         "Bouncer", "A bounce corner or wall: throws balls that touch it along its up axis, and recoils.")
        .BS_FIELD(control, "Accept taps (a tapped corner turns).")
        .BS_FIELD(body, "The visible part that recoils.")
        .BS_FIELD(direction, "Its up axis is the throw direction; it turns with the bouncer.")
        .BS_FIELD(bounceAmount, "Speed factor of a throw.", "x")
        .BS_FIELD(maxBounceSpeed,
                  "The fastest a throw speeds a ball up to; a ball already faster keeps its speed, and a "
                  "factor below 1 slows balls as it says.",
                  "units/s");
}

}  // namespace game
