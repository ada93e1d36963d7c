#include "engine/render/MeshRenderer.h"

namespace engine {

void MeshRenderer::OnCreate() {
    Renderer::OnCreate();
    if (!mesh) mesh = SharedPrimitive(primitive, primitiveSize, primitiveSegments);
}

}  // namespace engine
