/*
 * Gives content the names and descriptions of a surface's friction, bounciness and combine modes.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

// The unnamed parameter only picks this overload by enum type; its value is not read. The table
// and its entries are static, so the returned reference stays valid for the whole run.
const EnumTable<PhysicsMaterialCombine>& NameTable(PhysicsMaterialCombine) {
    using E = PhysicsMaterialCombine;
    static constexpr EnumEntry<E> names[] = {
        {E::Average, "Average"}, {E::Minimum, "Minimum"}, {E::Multiply, "Multiply"}, {E::Maximum, "Maximum"}};
    static constexpr EnumTable<E> table("PhysicsMaterialCombine", names);
    return table;
}

void PhysicsMaterial::Register(TypeRegistry& r) {
    r.RegisterRecord<PhysicsMaterial>("PhysicsMaterial", "How a surface slides and bounces.")
        .BS_FIELD(friction, "Friction coefficient: 0 slides like ice, 1 grips.")
        .BS_FIELD(bounciness, "Share of the approach speed given back on impact.", "0..1")
        .BS_FIELD(frictionCombine, "How the frictions of two touching surfaces combine.")
        .BS_FIELD(bounceCombine, "How the bounciness of two touching surfaces combines.");
}

}  // namespace engine
