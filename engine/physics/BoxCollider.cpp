/*
 * Makes the box component known to content, with its size as authored field.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void BoxCollider::Register(TypeRegistry& r) {
    r.RegisterComponent<BoxCollider, Collider>("BoxCollider").BS_FIELD(size);
}

}  // namespace engine
