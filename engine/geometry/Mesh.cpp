/*
 * Computes normals and bounds for a mesh and gives each change a fresh version number. The methods
 * that alter the arrays finish with MarkChanged, so consumers comparing versions notice.
 */
#include "engine/geometry/Mesh.h"

#include <algorithm>
#include <atomic>

namespace engine {

uint64_t Mesh::NextVersion() {
    static std::atomic<uint64_t> counter{0};
    // Incremented before it is returned, so the first version is 1. The atomic keeps numbers
    // distinct across threads.
    return ++counter;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Triangles pointing past the vertices are skipped.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Area-weighted face normal; left-handed winding (clockwise seen from the front).
        Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) {
        float len = glm::length(n);
        // Unused vertices and those whose faces cancel out have no direction, so they point up
        // instead of dividing by zero.
        n = len > 0.0f ? n / len : Vec3::Up;
    }
    MarkChanged();
}

void Mesh::Bounds(Vector3& min, Vector3& max) const {
    if (vertices.empty()) {
        min = max = Vector3(0.0f);
        return;
    }
    min = max = vertices[0];
    for (auto& v : vertices) {
        min = glm::min(min, v);
        max = glm::max(max, v);
    }
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    indices.clear();
    MarkChanged();
}

}  // namespace engine
