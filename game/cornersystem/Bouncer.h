#pragma once
// What bounce corners and bounce walls share: a deflector that throws each ball striking it along its
// `direction` child's up axis at `bounceAmount` times the ball's speed, with a recoil of its `body`.
// A throw that speeds a ball up stops at `maxBounceSpeed`: a ball caught between bouncers (or thrown
// back onto one) would otherwise double its speed on every strike without end.
// Both can be turned a quarter by a tap and slid over the play plane by a finger; which of the two the
// player controller reaches depends on the contract the concrete bouncer implements (a corner is
// tapped, a wall is dragged).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/cornersystem/IBounce.h"

namespace engine {
class Camera;
class Finger;
class GameObject;
class TypeRegistry;
}  // namespace engine

namespace game {

class Bouncer : public engine::Component, public IBounce {
public:
    /// Taps are accepted.
    bool control = true;
    /// The visible part that recoils.
    engine::GameObject* body = nullptr;
    /// Its up axis is the throw direction; it turns with the bouncer.
    engine::GameObject* direction = nullptr;
    /// Speed factor of a throw.
    float bounceAmount = 2.0f;
    /// The fastest a throw speeds a ball up to (units per second); a ball already faster keeps its
    /// speed, and a factor below 1 slows balls as it says.
    float maxBounceSpeed = 12.0f;

    /// The throw direction (world, unit length).
    engine::Vector3 Direction() const;
    float BounceAmount() const { return bounceAmount; }
    /// The speed a ball arriving at `speed` is thrown at.
    float ThrowSpeed(float speed) const;

    /// IBounce: recoils (unless a recoil runs) and throws the ball, every time.
    void Bounce(const engine::Collision& collision) override;
    /// True when `control` is on and no quarter turn runs.
    bool CanClick() const;
    /// A quarter turn about z over 0.25 s (OutBack), blended with any other rotation.
    void OnClick();
    /// Remembers where the bouncer and the finger were.
    void StartDrag(engine::Finger& finger, engine::Camera& dragCamera);
    /// Moves the bouncer by the finger's movement over the play plane since the drag began.
    void UpdateDrag(engine::Finger& finger, engine::Camera& dragCamera);
    void CompleteDrag(engine::Finger&, engine::Camera&) {}

    bool IsAnimatingRotation() const { return _isAnimatingRotation; }
    bool IsAnimatingBounce() const { return _isAnimatingBounce; }

    static void Register(engine::TypeRegistry& registry);

protected:
    Bouncer() = default;
    /// The recoil's punch of `body` for this strike (world units).
    virtual engine::Vector3 RecoilPunch(const engine::Collision& collision) const = 0;

private:
    bool _isAnimatingRotation = false;
    bool _isAnimatingBounce = false;
    engine::Vector3 _startPos{0.0f};
    engine::Vector3 _startMousePos{0.0f};
};

}  // namespace game
