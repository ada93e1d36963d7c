#pragma once
// The contract of a gate that multiplies balls. A ball that enters a trigger looks for it on the
// trigger's object or above; the ball manager's multiplication routine then asks the gate where the
// balls come out, how fast, and how many, and tells it each time a ball leaves.
#include <cstdint>

#include "engine/core/Math.h"

namespace game {

class Ball;

class IBallMultiplier {
public:
    virtual ~IBallMultiplier() = default;

    /// How many balls the crossing ball becomes, itself included; read again before each new ball.
    virtual int32_t MultiplayAmount() const = 0;
    /// True: the balls leave with GetVelocity; false: with the crossing ball's own velocity.
    virtual bool ShouldAdjustVelocity() const = 0;
    /// The direction in which the gate sends balls out.
    virtual engine::Vector3 VelocityDirection() const = 0;
    /// Called once for every ball that leaves the gate (the crossing one, then each new one).
    virtual void OnMultiplay() = 0;
    /// Asked when a ball enters; false refuses the multiplication.
    virtual bool CanMultiplay() const = 0;
    /// Called first, once per crossing, with the crossing ball.
    virtual void StartMultiply(Ball& ball) = 0;
    /// Where the crossing ball is moved and every new ball placed (world units); asked once per crossing.
    virtual engine::Vector3 GetSpawnPoint(Ball& ball) = 0;
    /// The exit velocity (world units per second); asked once per crossing when ShouldAdjustVelocity.
    virtual engine::Vector3 GetVelocity(Ball& ball) = 0;
};

}  // namespace game
