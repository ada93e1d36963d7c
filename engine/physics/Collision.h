#pragma once
// What a component is told when its collider starts touching another one.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    /// World position of the contact.
    Vector3 point{0.0f};
    /// World normal at the contact, pointing from the other collider towards this one.
    Vector3 normal{0.0f};
    /// Distance between the surfaces in world units; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// A new contact, seen from one side. Valid only during the notification that carries it.
struct Collision {
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's object.
    GameObject* gameObject = nullptr;
    /// The other collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    /// Contact points of this step, in the order the physics engine keeps them.
    std::vector<ContactPoint> contacts;

    /// The other collider's transform.
    Transform* transform() const;
    size_t ContactCount() const { return contacts.size(); }
    /// Contact `i`; the first one when `i` is out of range (never call it with no contacts).
    const ContactPoint& GetContact(size_t i) const { return contacts[i < contacts.size() ? i : 0]; }
};

}  // namespace engine
