/*
 * Keeps the GL copies of meshes and textures and draws the batches of dynamic geometry. Upload and
 * Bind look a resource up by its address, stamp the entry with the current frame and send data
 * again when its version has changed. Sweep reads those stamps to free what has gone unused, so a
 * caller has to ask for a resource again in each frame that draws it. DrawDynamic takes what the
 * caller put in the shared vertex and index lists and leaves them empty for the next batch. Every
 * call, Destroy included, needs the GL context to be current.
 */
#include "engine/backends/gl/GLState.h"

#include <algorithm>
#include <cstddef>

#include "engine/backends/gl/MipLevels.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::gl {
namespace {

// One vertex as the GPU reads it: 12 floats without gaps, so 48 bytes, with the fields at byte
// offsets 0, 12, 24 and 32. Upload sizes its scratch by that count of 12, so a new field means
// changing both.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Sweep looks only at frames divisible by 120, so the real wait is longer: a mesh last used at
// frame 60 is exactly 300 old at frame 360, stays, and goes at frame 480.
constexpr uint64_t kKeepFrames = 300;

}  // namespace

// The pointer returned points into the `meshes` map. Adding other meshes leaves it valid, but
// Sweep or Destroy can end it, so it should not be kept from frame to frame.
GLState::MeshGpu* GLState::Upload(const Mesh& source) {
    if (source.vertices.empty() || source.indices.empty()) return nullptr;
    MeshGpu& g = meshes[&source];
    g.lastUsed = frame;
    if (g.vao != 0 && g.version == source.Version()) return &g;
    // The vertex array remembers the attribute layout and which buffers feed it, so this is set up
    // once per mesh. A later version only refills the same buffers.
    if (g.vao == 0) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(PackedVertex, color)));
        // Per-instance model matrix from the shared instance buffer, four columns.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        // A matrix attribute takes four locations, here 4 to 7, each a column of four floats at
        // byte offsets 0, 16, 32 and 48. The divisor of 1 moves to the next matrix per instance
        // instead of per vertex.
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(static_cast<GLuint>(4 + c));
            glVertexAttribPointer(static_cast<GLuint>(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4),
                                  reinterpret_cast<void*>(sizeof(float) * 4 * c));
            glVertexAttribDivisor(static_cast<GLuint>(4 + c), 1);
        }
        // The index buffer binding is stored in the vertex array, so it must be bound while that
        // array is.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    static_assert(sizeof(PackedVertex) == 12 * sizeof(float));
    packedVertices.resize(source.vertices.size() * 12);
    PackedVertex* packed = reinterpret_cast<PackedVertex*>(packedVertices.data());
    const size_t count = source.vertices.size();
    // A stream counts only when it has exactly one entry per vertex. Otherwise all vertices get
    // the default: the Back normal, zero uv or white.
    bool hasNormals = source.normals.size() == count;
    bool hasUv = source.uv.size() == count;
    bool hasColors = source.colors.size() == count;
    for (size_t i = 0; i < count; ++i) {
        PackedVertex& p = packed[i];
        const Vector3& v = source.vertices[i];
        p.position[0] = v.x;
        p.position[1] = v.y;
        p.position[2] = v.z;
        Vector3 n = hasNormals ? source.normals[i] : Vec3::Back;
        p.normal[0] = n.x;
        p.normal[1] = n.y;
        p.normal[2] = n.z;
        Vector2 uv = hasUv ? source.uv[i] : Vector2(0.0f);
        p.uv[0] = uv.x;
        p.uv[1] = uv.y;
        Color c = hasColors ? source.colors[i] : Color::White();
        p.color[0] = c.r;
        p.color[1] = c.g;
        p.color[2] = c.b;
        p.color[3] = c.a;
    }
    // Needed on both paths: after the first-time setup the instance buffer is still bound here,
    // and the vertices would overwrite it.
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(PackedVertex)), packed,
                 GL_DYNAMIC_DRAW);
    // Indices that point past the vertices are dropped rather than handed to the GPU.
    std::vector<uint32_t>& safe = packedIndices;
    safe.clear();
    // Takes whole triangles only: with 8 indices it reads two and leaves the last two indices.
    // Writing the test as `i + 2 <` avoids an unsigned underflow on short lists.
    for (size_t i = 0; i + 2 < source.indices.size(); i += 3) {
        uint32_t a = source.indices[i], b = source.indices[i + 1], c = source.indices[i + 2];
        if (a < count && b < count && c < count) safe.insert(safe.end(), {a, b, c});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(safe.size() * sizeof(uint32_t)),
                 safe.data(), GL_DYNAMIC_DRAW);
    g.indexCount = static_cast<GLsizei>(safe.size());
    Vector3 lo, hi;
    source.Bounds(lo, hi);
    // The sphere around the bounding box: its middle, and half its diagonal. A box from -1 to 1 on
    // each axis gives a radius of about 1.73.
    g.centre = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    g.version = source.Version();
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    return &g;
}

// Returns a name and does not promise a binding: on a cache hit nothing is bound, while an upload
// leaves the texture bound to the active unit. Callers bind the result themselves.
GLuint GLState::Bind(const Texture* texture, GLuint fallback) {
    if (!texture) return fallback;
    TextureGpu& g = textures[texture];
    g.lastUsed = frame;
    if (g.id != 0 && g.version == texture->Version()) return g.id;
    if (g.id == 0) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->Pixels().data());
    bool linear = texture->filter == Texture::Filter::Linear;
    // The linear filter blends between mip levels, so it needs the chain built below. The nearest
    // filter reads level 0 alone.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint wrap = texture->wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (linear) {
        int w = texture->Width(), h = texture->Height(), level = 0;
        const uint8_t* from = texture->Pixels().data();
        // Runs down to 1 x 1: an 8 x 2 image gives 4 x 1, 2 x 1 and 1 x 1, and `level` ends at 3.
        while (w > 1 || h > 1) {
            HalveRgba(from, w, h, mipA);
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, mipA.data());
            // The finished level becomes the source of the next one, while the other buffer is
            // free to be resized and written.
            mipA.swap(mipB);
            from = mipB.data();
        }
        // Tells GL where the chain ends, so the texture counts as complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
    }
    g.version = texture->Version();
    return g.id;
}

void GLState::DrawDynamic(const Matrix4& viewProj, DynamicMode mode, GLuint texture, const Color& tint,
                          const Vector4& rect) {
    // Clears both lists even when just one is empty, so leftovers cannot join the next batch,
    // whose indices start again from zero.
    if (vertices.empty() || indices.empty()) {
        vertices.clear();
        indices.clear();
        return;
    }
    const DynamicProgram& program = dynamic[static_cast<int>(mode)];
    glUseProgram(program.program);
    glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform4f(program.tint, tint.r, tint.g, tint.b, tint.a);
    // A location of -1 means that this mode's program has no such uniform.
    if (program.rect >= 0) glUniform4f(program.rect, rect.x, rect.y, rect.z, rect.w);
    if (program.tex >= 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(program.tex, 0);
    }
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    size_t vbytes = vertices.size() * sizeof(DynamicVertex);
    // Grow the buffers when needed, otherwise orphan and refill: no stall on the previous draw.
    if (vertices.size() > dynamicVertexCapacity) {
        // Capacities count elements, not bytes, and leave room to grow: 100 vertices against a
        // capacity of 64 make it 200.
        dynamicVertexCapacity = vertices.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVertexCapacity * sizeof(DynamicVertex)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    if (indices.size() > dynamicIndexCapacity) {
        dynamicIndexCapacity = indices.size() * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(dynamicIndexCapacity * sizeof(uint32_t)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                    indices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    vertices.clear();
    indices.clear();
}

void GLState::Sweep() {
    if (frame % 120 != 0) return;
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Only the maps are emptied. The program, buffer and texture fields keep their old names, so
// nothing may be drawn with this state afterwards.
void GLState::Destroy() {
    for (auto& [m, g] : meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    meshes.clear();
    for (auto& [t, g] : textures) glDeleteTextures(1, &g.id);
    textures.clear();
    for (auto& p : mesh)
        if (p.program) glDeleteProgram(p.program);
    for (auto& p : dynamic)
        if (p.program) glDeleteProgram(p.program);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteBuffers(1, &dynamicVbo);
    glDeleteBuffers(1, &dynamicIbo);
    glDeleteTextures(1, &whiteTexture);
    glDeleteTextures(1, &blackTexture);
}

}  // namespace engine::gl
