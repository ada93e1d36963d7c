#include "engine/physics/MeshCollider.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void MeshCollider::Register(TypeRegistry& r) {
    // The mesh is generated at run time (spline meshes hand theirs over), so only the switch is authored.
    r.RegisterComponent<MeshCollider, Collider>("MeshCollider", "A collider shaped like the object's mesh.")
        .BS_FIELD(convex,
                  "Collide with the convex hull of the vertices instead of the triangles; needed on moving "
                  "bodies.");
}

}  // namespace engine
