#pragma once
// The GL objects and per-frame scratch of a GLRenderer, shared with overlays that draw through it.
// Only backend code includes this (it includes GL).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DynamicVertex.h"
#include "engine/render/Ribbon.h"

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace engine::gl {

struct MeshProgram {
    GLuint program = 0;
    GLint viewProj = -1, baseColor = -1, emissionColor = -1, color1 = -1, color2 = -1, gridSize = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1, baseMap = -1, emissionMap = -1, hasGridTexture = -1;
    GLint outline = -1;
};

struct DynamicProgram {
    GLuint program = 0;
    GLint viewProj = -1, tex = -1, tint = -1, rect = -1;
};

/// How dynamic geometry is coloured: the MODE its program of the dynamic shader was compiled with.
/// Solid draws the vertex colour times the tint and samples no texture.
enum class DynamicMode : int { Textured = 0, Particle = 1, Glyphs = 2, RoundedRect = 3, Solid = 4 };
constexpr int kDynamicModes = 5;
constexpr int kMeshModes = 4;

struct GLState {
    bool es = false;
    MeshProgram mesh[kMeshModes];           // by Shader: Lit, Unlit, Gradient, Grid
    bool meshProgramsReady = false;         // the mesh programs are made on first use
    std::string meshProgramError;           // why they could not be, when they could not
    DynamicProgram dynamic[kDynamicModes];  // by DynamicMode
    GLuint instanceVbo = 0;
    GLuint dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    GLuint whiteTexture = 0, blackTexture = 0;
    size_t instanceCapacity = 0, dynamicVertexCapacity = 0, dynamicIndexCapacity = 0;

    struct MeshGpu {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        Vector3 centre{0.0f};  // bounding sphere in the mesh's own space, for culling
        float radius = 0.0f;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct TextureGpu {
        GLuint id = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<const Mesh*, MeshGpu> meshes;
    std::unordered_map<const Texture*, TextureGpu> textures;
    uint64_t frame = 0;

    // Scratch reused every frame.
    std::vector<float> packedVertices;  // mesh uploads (a morphed mesh re-uploads every frame it changes)
    std::vector<uint32_t> packedIndices;
    std::vector<Matrix4> instances;
    std::vector<DynamicVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<RibbonPoint> ribbon;
    std::vector<uint8_t> mipA, mipB;  // texture uploads: the mip level being made and the one before

    /// The GPU copy of a mesh, uploaded or refreshed as needed; nullptr for an empty mesh.
    MeshGpu* Upload(const Mesh& source);
    /// The GPU texture of `texture`, or `fallback` when it is nullptr.
    GLuint Bind(const Texture* texture, GLuint fallback);
    /// Draws `vertices`/`indices` (then clears them) with the dynamic shader.
    void DrawDynamic(const Matrix4& viewProj, DynamicMode mode, GLuint texture, const Color& tint,
                     const Vector4& rect = Vector4(0.0f));
    /// Drops GPU copies not used for a few seconds of frames.
    void Sweep();
    void Destroy();
};

}  // namespace engine::gl
