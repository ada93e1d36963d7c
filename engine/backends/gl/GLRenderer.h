#pragma once
// Draws an engine's RenderWorld with OpenGL 3.3 core (or OpenGL ES 3) through libepoxy: meshes
// batched and instanced by (mesh, material), then trails, lines and particles batched by material;
// after the overlays (the UI) the trails, lines and particles that are drawn over it.
// Needs a current GL context (SdlWindow makes one, a window or an offscreen surface).
//
// Init / Render / Shutdown (ContextLost then Init when the context was lost); GPU copies of meshes and
// textures are made on first use, refreshed when their version moves on and dropped when unused for a while.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class Engine;
class RenderWorld;

namespace gl {
struct GLState;
}

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;
    int culled = 0;         // mesh renderers left out because they lay outside the view
    int reducedDetail = 0;  // generated spheres drawn with fewer triangles because they were small
    int dynamicVertices = 0;
};

/// Something drawn after the scene, in the same frame: the UI, debug overlays.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    /// Draws over the finished scene of `engine`, into a framebuffer of `width` x `height` pixels.
    virtual void Draw(class GLRenderer& renderer, Engine& engine, int width, int height) = 0;
};

class GLRenderer {
public:
    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    /// Compiles the shaders of overlays and dynamic geometry; false (and `error` set) when the
    /// context cannot run them. The mesh shaders wait for the first camera drawn.
    bool Init(std::string* error = nullptr);
    /// Compiles the mesh shaders now if they are not yet; false (and `error` set, the same on every
    /// later call) when the context cannot run them. Rendering a camera calls it.
    bool PrepareMeshPrograms(std::string* error = nullptr);
    /// Asks the GL to compile and link every program Init and PrepareMeshPrograms make, without
    /// waiting for any: the GPU compiles them while the caller does other work, and those calls then
    /// wait only for what is left. Needs a current context.
    void StartPrograms();
    /// True once the mesh shaders are compiled.
    bool MeshProgramsReady() const;
    /// Frees every GL object (the context must still be current).
    void Shutdown();
    /// Forgets every GL object without freeing it, for a context that is gone with all it held (a
    /// browser drops a page's WebGL context when short of memory). Init then makes the shaders and
    /// buffers on the context in place; meshes, textures and font atlases upload again on first use.
    void ContextLost();
    bool IsReady() const { return _state != nullptr; }

    /// Draws the engine's main camera into the bound framebuffer of `width` x `height` pixels (cleared
    /// to the camera's background; dark grey with no camera), then the overlays.
    void Render(Engine& engine, int width, int height);
    /// Draws one camera's view of `world`.
    void RenderCamera(RenderWorld& world, Camera& camera, int width, int height);
    /// Adds an overlay drawn after the scene (not owned).
    void AddOverlay(RenderOverlay* overlay);
    void RemoveOverlay(RenderOverlay* overlay);

    /// What the last Render did.
    const RenderStats& Stats() const { return _stats; }

    /// Reads the bound framebuffer as RGBA bytes, bottom row first.
    static void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
    /// Writes RGBA bytes (bottom row first) as a PNG, top row first as image files expect.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                         std::string* error = nullptr);

    /// Low-level access for overlays (the UI): screen-space quads in pixels, origin bottom-left.
    gl::GLState& State() { return *_state; }

private:
    /// Trails, lines and particles of `world` whose drawOverUI is `overUI`, batched by order and
    /// material.
    void DrawDynamics(RenderWorld& world, const Camera& camera, const Matrix4& viewProj, bool overUI);

    void DropStartedPrograms();

    struct StartedPrograms;
    std::unique_ptr<gl::GLState> _state;
    std::unique_ptr<StartedPrograms> _started;
    std::vector<RenderOverlay*> _overlays;
    RenderStats _stats;
};

}  // namespace engine
