#pragma once
// A capsule: a cylinder with hemispherical ends along one local axis.
#include "engine/core/EnumTable.h"
#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;

class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };
    /// Radius of the ends, in local units.
    float radius = 0.5f;
    /// Full length including both ends, in local units (at least 2 × radius).
    float height = 2.0f;
    Direction direction = Direction::Y;

    static void Register(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
};

/// The names content and messages use for the values.
const EnumTable<CapsuleCollider::Direction>& NameTable(CapsuleCollider::Direction);

}  // namespace engine
