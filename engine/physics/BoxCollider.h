#pragma once
// An oriented box; `size` is its full extent in local units.
#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;

class BoxCollider : public Collider {
public:
    /// Full width, height and depth in local units.
    Vector3 size{1.0f, 1.0f, 1.0f};

    static void Register(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
};

}  // namespace engine
