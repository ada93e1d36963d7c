#include "engine/render/MeshRenderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/deform/StretchDeformer.h"
#include "engine/spline/SplineMesh.h"

namespace engine {

void MeshRenderer::OnCreate() {
    Renderer::OnCreate();
    if (!mesh) mesh = SharedPrimitive(primitive, primitiveSize, primitiveSegments);
}

const Mesh* MeshRenderer::DrawMesh() {
    if (mesh) return mesh.get();
    Component* source = _source.Get();
    if (!source || &source->gameObject() != &gameObject()) {
        source = GetComponent<SplineMesh>();
        if (!source) source = GetComponent<StretchDeformer>();
        _source = source;
    }
    if (auto* spline = dynamic_cast<SplineMesh*>(source)) return spline->SharedMesh().get();
    if (auto* deformer = dynamic_cast<StretchDeformer*>(source)) return deformer->DeformedMesh().get();
    return nullptr;
}

void MeshRenderer::Register(TypeRegistry& r) {
    r.RegisterComponent<MeshRenderer, Renderer>("MeshRenderer")
        .BS_FIELD(primitive)
        .BS_FIELD(primitiveSize)
        .BS_FIELD(primitiveSegments);
}

}  // namespace engine
