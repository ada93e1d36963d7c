#pragma once
// Draws a mesh with its material at its object's transform. Many renderers may share one mesh and
// one material; the renderer batches them.
#include <memory>

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}

    /// The mesh drawn (shared); nothing is drawn while it is nullptr.
    std::shared_ptr<Mesh> mesh;

    /// The mesh to draw this frame (a skinned renderer hands out its deformed copy).
    virtual const Mesh* DrawMesh() { return mesh.get(); }
};

}  // namespace engine
