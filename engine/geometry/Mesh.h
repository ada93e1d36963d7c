#pragma once
// Triangle mesh data shared by drawing, mesh colliders and generated geometry (splines, deformers).
// Plain data: whoever changes the arrays calls MarkChanged so GPU buffers and colliders refresh.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // empty, or one per vertex
    std::vector<Vector2> uv;        // empty, or one per vertex
    std::vector<Color> colors;      // empty, or one per vertex
    std::vector<uint32_t> indices;  // triangles, three per face

    /// Moves on with every MarkChanged; consumers compare it with the version they last saw. Versions
    /// come from one counter shared by all meshes, so a new mesh never repeats an old mesh's version.
    uint64_t Version() const { return _version; }
    void MarkChanged() { _version = NextVersion(); }

    /// Recomputes smooth per-vertex normals from the triangles.
    void RecalculateNormals();
    /// Axis-aligned bounds of the vertices (both zero for an empty mesh).
    void Bounds(Vector3& min, Vector3& max) const;
    void Clear();

private:
    static uint64_t NextVersion();
    uint64_t _version = NextVersion();
};

}  // namespace engine
