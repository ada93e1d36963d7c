/*
 * Finds the object or transform behind a contact or ray hit, giving nullptr when the collider or
 * object is unset.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
