/*
 * Registers the capsule collider's fields and supplies the names of its axis values.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

// The unnamed parameter serves to pick the overload for this enum. The table is a static constant,
// so the returned reference stays valid for the whole run.
const EnumTable<CapsuleCollider::Direction>& NameTable(CapsuleCollider::Direction) {
    using E = CapsuleCollider::Direction;
    static constexpr EnumEntry<E> names[] = {{E::X, "X"}, {E::Y, "Y"}, {E::Z, "Z"}};
    static constexpr EnumTable<E> table("CapsuleDirection", names);
    return table;
}

void CapsuleCollider::Register(TypeRegistry& r) {
    r.RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider",
                                                   "A capsule-shaped collider: a cylinder with round ends.")
        .BS_FIELD(radius, "Radius of the round ends and the cylinder.", "units")
        .BS_FIELD(height, "Full length including both ends; at least twice the radius.", "units")
        .BS_FIELD(direction, "The local axis the capsule lies along.");
}

}  // namespace engine
