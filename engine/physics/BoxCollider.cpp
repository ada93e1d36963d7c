/*
 * Registers the box collider with the type registry, exposing its size next to the fields of
 * Collider.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void BoxCollider::Register(TypeRegistry& r) {
    r.RegisterComponent<BoxCollider, Collider>("BoxCollider", "A box-shaped collider.")
        .BS_FIELD(size, "Full width, height and depth.", "units");
}

}  // namespace engine
