#pragma once
// A collider made from a triangle mesh (generated meshes: spline surfaces, goals). A concave mesh is for
// static and kinematic bodies; a dynamic body needs `convex`, which wraps the vertices in a hull.
// The mesh is read when the collider is enabled (if it changed) and at each Refresh, not on every change.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;
class TypeRegistry;

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    std::shared_ptr<Mesh> sharedMesh;
    /// Collide with the convex hull of the vertices instead of the triangles.
    bool convex = false;

    /// Version of the mesh the current shape was built from (0 before the first build).
    uint64_t BuiltMeshVersion() const { return _builtVersion; }

    static void Register(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    bool ShapeOutOfDate() const override;
    /// Same triangles, moved vertices: the new positions are copied into the shape's own triangle
    /// store and its tree is refitted, with no new shape and no allocation.
    bool RefitShape(btCollisionShape& shape, const Vector3& scale) override;

private:
    // Bullet reads the triangles from here, so a copy lives as long as a shape built on it; the one
    // before the latest stays until the next build, since the old shape is dropped after the new one
    // is in place.
    struct Triangles;
    std::unique_ptr<Triangles> _triangles;
    std::unique_ptr<Triangles> _retired;
    uint64_t _builtVersion = 0;
};

}  // namespace engine
