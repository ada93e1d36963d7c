#pragma once
// A sphere around the object's origin (plus `center`); scaled by the largest axis of the world scale.
#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;

class SphereCollider : public Collider {
public:
    /// Radius in local units.
    float radius = 0.5f;

    static void Register(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
};

}  // namespace engine
