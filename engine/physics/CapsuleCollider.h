#pragma once
// A capsule: a cylinder with hemispherical ends along one local axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };
    /// Radius of the ends, in local units.
    float radius = 0.5f;
    /// Full length including both ends, in local units (at least 2 × radius).
    float height = 2.0f;
    Direction direction = Direction::Y;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
};

}  // namespace engine
