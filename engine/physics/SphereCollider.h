#pragma once
// A sphere around the object's origin (plus `center`); scaled by the largest axis of the world scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    /// Radius in local units.
    float radius = 0.5f;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
};

}  // namespace engine
