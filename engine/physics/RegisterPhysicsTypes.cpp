/*
 * Enters the physics types in the registry by calling each type's own Register in turn.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SlabCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
    // Types come ahead of those built on them: Collider before MeshCollider, which names it as its
    // base, and LayerPair before LayerCollisionMatrix, whose list holds it.
    PhysicsMaterial::Register(r);
    Rigidbody::Register(r);
    Collider::Register(r);
    SphereCollider::Register(r);
    BoxCollider::Register(r);
    CapsuleCollider::Register(r);
    MeshCollider::Register(r);
    SlabCollider::Register(r);
    LayerPair::Register(r);
    LayerCollisionMatrix::Register(r);
}

}  // namespace engine
