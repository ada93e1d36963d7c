#pragma once
// A mesh generated along a SplinePath: a round tube or a bar with a rectangular cross-section, whose
// thickness follows each point's size. It regenerates whenever the path rebuilds. A MeshCollider on the
// same object gets the mesh, a SlabCollider the line of the path's samples; their shapes follow on
// RefreshCollider (or on every rebuild when asked).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/geometry/IMeshSource.h"

namespace engine {

class Mesh;
class MeshCollider;
class SplinePath;
class TypeRegistry;

enum class SplineMeshShape {
    Tube = 0,  // round, `radius` × size
    Bar = 1,   // `radius` × size thick across the path, `depth` deep along the point normal
};

/// The names content and messages use for the values.
const EnumTable<SplineMeshShape>& NameTable(SplineMeshShape);

class SplineMesh : public Component, public IMeshSource {
public:
    SplineMesh();
    ~SplineMesh() override;

    // Authored fields.
    /// The path to follow; the one on this object when not set.
    SplinePath* spline = nullptr;
    SplineMeshShape shape = SplineMeshShape::Tube;
    /// Tube radius, or half the bar's thickness, at size 1 (local units).
    float radius = 0.1f;
    /// The bar's full extent along the point normal (local units).
    float depth = 0.5f;
    /// Vertices around a tube (at least 3); a bar always has 4.
    int sides = 8;
    /// Refresh the collider after every rebuild, not only on RefreshCollider.
    bool autoRefreshCollider = false;

    /// The generated mesh (owned here, shared with renderers and the collider).
    const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
    const Mesh* SourceMesh() const override { return _mesh.get(); }
    /// Regenerates the mesh from the path's current samples.
    void Rebuild();
    /// Hands the mesh to the MeshCollider and the samples' line to the SlabCollider on this object, and
    /// rebuilds their shapes.
    void RefreshCollider();

    static void Register(TypeRegistry& registry);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Mesh> _mesh;
    Ref<SplinePath> _listening;
    EventHandle _handle;
};

}  // namespace engine
