#pragma once
// One result of a physics query.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    /// World position where the ray (or the swept sphere) meets the collider.
    Vector3 point{0.0f};
    /// World surface normal of the collider at `point`.
    Vector3 normal{0.0f};
    /// Distance along the query direction from its origin, in world units.
    float distance = 0.0f;
    Collider* collider = nullptr;
    /// The collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;

    GameObject* gameObject() const;
    Transform* transform() const;
};

}  // namespace engine
