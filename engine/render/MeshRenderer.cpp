/*
 * Decides which mesh a renderer draws. A mesh held by the renderer itself comes first, whether set
 * in code or obtained as a shared primitive at creation; otherwise DrawMesh asks an IMeshSource on
 * the same object and remembers it between calls.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/geometry/IMeshSource.h"

namespace engine {

void MeshRenderer::OnCreate() {
    Renderer::OnCreate();
    // A mesh assigned before creation is kept, and the primitive settings are then not used.
    if (!mesh) mesh = SharedPrimitive(primitive, primitiveSize, primitiveSegments);
}

const Mesh* MeshRenderer::DrawMesh() {
    if (mesh) return mesh.get();
    Component* owner = _sourceOwner.Get();
    if (!owner || &owner->gameObject() != &gameObject()) {
        // Looked up again only when the source went away or moved: steady frames do no search.
        IMeshSource* found = GetComponent<IMeshSource>();
        _source = found;
        // The interface pointer cannot tell when its object dies, so the Component side of the
        // same object is tracked through a Ref. A source that is no Component leaves the Ref empty
        // and is searched for again on each call.
        _sourceOwner = dynamic_cast<Component*>(found);
        if (!found) return nullptr;
    }
    // Reached only with a living owner on this object or a source found just now, so _source is
    // not stale here.
    return _source->SourceMesh();
}

void MeshRenderer::Register(TypeRegistry& r) {
    r.RegisterComponent<MeshRenderer, Renderer>(
         "MeshRenderer",
         "Draws a mesh at its object with a material: a mesh set in code, or a generated primitive shape.")
        .BS_FIELD(primitive,
                  "The generated shape drawn when no mesh is set in code; renderers asking for the same "
                  "shape, size and detail share one.")
        .BS_FIELD(primitiveSize, "Size of the generated shape along x, y and z.", "units")
        .BS_FIELD(primitiveSegments, "Detail of round shapes: segments around a sphere, cylinder or capsule.",
                  "segments")
        .Range(3, 128);
}

}  // namespace engine
