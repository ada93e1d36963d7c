/*
 * Registers the sphere collider with the type registry under its Collider base, exposing its
 * radius as a field.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void SphereCollider::Register(TypeRegistry& r) {
    r.RegisterComponent<SphereCollider, Collider>("SphereCollider", "A sphere-shaped collider.")
        .BS_FIELD(radius, "Radius of the sphere.", "units");
}

}  // namespace engine
