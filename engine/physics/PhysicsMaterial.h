#pragma once
// Surface properties of a collider: how much it grips and how much it bounces.

namespace engine {

/// How the values of two touching colliders are combined; the higher-ranked mode of the pair wins
/// (Maximum over Multiply over Minimum over Average).
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicsMaterial {
    /// Friction coefficient, 0 (ice) and up.
    float friction = 0.6f;
    /// Share of the approach speed given back on impact, 0..1.
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
};

}  // namespace engine
