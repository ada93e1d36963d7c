/*
 * Registers SphereCollider with Collider as its base and `radius` as its own field.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void SphereCollider::Register(TypeRegistry& r) {
    r.RegisterComponent<SphereCollider, Collider>("SphereCollider").BS_FIELD(radius);
}

}  // namespace engine
