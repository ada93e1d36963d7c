#pragma once
// Draws a mesh with its material at its object's transform. Many renderers may share one mesh and
// one material; the renderer batches them.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/geometry/ProceduralMeshes.h"
#include "engine/render/Renderer.h"

namespace engine {

class IMeshSource;
class Mesh;
class TypeRegistry;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}

    /// The mesh drawn (shared); nothing is drawn while it is nullptr.
    std::shared_ptr<Mesh> mesh;

    /// Authored shape: when no mesh is set at creation, a generated one of this kind is shared
    /// by every renderer that asks for the same kind, size and detail (see SharedPrimitive).
    PrimitiveKind primitive = PrimitiveKind::None;
    Vector3 primitiveSize{1.0f};
    int primitiveSegments = 16;

    void OnCreate() override;

    /// The mesh to draw this frame: `mesh`; without one, the mesh of the first IMeshSource on the same
    /// object (a skinned renderer hands out its morphed copy instead).
    virtual const Mesh* DrawMesh();

    static void Register(TypeRegistry& registry);

private:
    // The source found last, when `mesh` is empty; `_source` is valid while `_sourceOwner` lives.
    Ref<Component> _sourceOwner;
    const IMeshSource* _source = nullptr;
};

}  // namespace engine
