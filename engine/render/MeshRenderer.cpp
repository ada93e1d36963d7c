/*
 * Settles which mesh a renderer draws: one assigned in code, a shared primitive picked at
 * creation, or one supplied by a component beside it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/geometry/IMeshSource.h"

namespace engine {

void MeshRenderer::OnCreate() {
    Renderer::OnCreate();
    if (!mesh) mesh = SharedPrimitive(primitive, primitiveSize, primitiveSegments);
}

const Mesh* MeshRenderer::DrawMesh() {
    if (mesh) return mesh.get();
    Component* owner = _sourceOwner.Get();
    if (!owner || &owner->gameObject() != &gameObject()) {
        // Looked up again only when the source went away or moved: steady frames do no search.
        IMeshSource* found = GetComponent<IMeshSource>();
        _source = found;
        // The Ref can track only a Component, so the interface pointer is cast across to its
        // component side; _source itself is raw and says nothing about lifetime.
        _sourceOwner = dynamic_cast<Component*>(found);
        if (!found) return nullptr;
    }
    return _source->SourceMesh();
}

void MeshRenderer::Register(TypeRegistry& r) {
    r.RegisterComponent<MeshRenderer, Renderer>("MeshRenderer")
        .BS_FIELD(primitive)
        .BS_FIELD(primitiveSize)
        .BS_FIELD(primitiveSegments)
        .Range(3, 128);
}

}  // namespace engine
