#pragma once
// Surface properties of a collider: how much it grips and how much it bounces.
#include "engine/core/EnumTable.h"

namespace engine {

class TypeRegistry;

/// How the values of two touching colliders are combined; the higher-ranked mode of the pair wins
/// (Maximum over Multiply over Minimum over Average).
enum class PhysicsMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

/// The names content and messages use for the values.
const EnumTable<PhysicsMaterialCombine>& NameTable(PhysicsMaterialCombine);

struct PhysicsMaterial {
    /// Friction coefficient, 0 (ice) and up.
    float friction = 0.6f;
    /// Share of the approach speed given back on impact, 0..1.
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
