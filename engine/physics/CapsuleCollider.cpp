/*
 * Gives content the capsule's fields and the names of its axis values.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

// The argument only selects the overload; its value is not read. The table is static, so the
// returned reference stays valid.
const EnumTable<CapsuleCollider::Direction>& NameTable(CapsuleCollider::Direction) {
    using E = CapsuleCollider::Direction;
    static constexpr EnumEntry<E> names[] = {{E::X, "X"}, {E::Y, "Y"}, {E::Z, "Z"}};
    static constexpr EnumTable<E> table("CapsuleDirection", names);
    return table;
}

void CapsuleCollider::Register(TypeRegistry& r) {
    r.RegisterComponent<CapsuleCollider, Collider>("CapsuleCollider")
        .BS_FIELD(radius)
        .BS_FIELD(height)
        .BS_FIELD(direction);
}

}  // namespace engine
