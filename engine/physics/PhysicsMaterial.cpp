/*
 * Gives the content system the names of the combine modes and the authored fields of a surface
 * material.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

// The parameter's value is not read; its type picks the overload.
const EnumTable<PhysicsMaterialCombine>& NameTable(PhysicsMaterialCombine) {
    using E = PhysicsMaterialCombine;
    static constexpr EnumEntry<E> names[] = {
        {E::Average, "Average"}, {E::Minimum, "Minimum"}, {E::Multiply, "Multiply"}, {E::Maximum, "Maximum"}};
    // Static, so the returned reference stays valid after the call.
    static constexpr EnumTable<E> table("PhysicsMaterialCombine", names);
    return table;
}

void PhysicsMaterial::Register(TypeRegistry& r) {
    r.RegisterRecord<PhysicsMaterial>("PhysicsMaterial")
        .BS_FIELD(friction)
        .BS_FIELD(bounciness)
        .BS_FIELD(frictionCombine)
        .BS_FIELD(bounceCombine);
}

}  // namespace engine
