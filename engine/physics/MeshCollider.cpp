#include "engine/physics/MeshCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void MeshCollider::Register(TypeRegistry& r) {
    // The mesh is generated at run time (spline meshes hand theirs over), so only the switch is authored.
    r.RegisterComponent<MeshCollider, Collider>("MeshCollider").BS_FIELD(convex);
}

}  // namespace engine
