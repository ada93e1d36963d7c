/*
 * Turns a row of points into a strip of quads by placing a pair of vertices across the strip at
 * each point, then joining neighbouring pairs with two triangles.
 */
#include "engine/render/Ribbon.h"

#include <cmath>

namespace engine {

void AppendRibbon(const RibbonPoint* points, size_t count, const Vector3& viewPosition, bool loop,
                  std::vector<DynamicVertex>& vertices, std::vector<uint32_t>& indices) {
    if (count < 2) return;
    // A loop repeats its first point as an extra pair, so u can reach 1 there: 4 points give 5
    // pairs, 10 vertices and 24 indices.
    const size_t n = loop ? count + 1 : count;
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    Vector3 lastSide(1.0f, 0.0f, 0.0f);
    for (size_t k = 0; k < n; ++k) {
        size_t i = k % count;
        const RibbonPoint& p = points[i];
        // Tangent from the neighbours (one-sided at open ends).
        size_t prev = k == 0 ? (loop ? count - 1 : 0) : (k - 1) % count;
        // On the closing pair of a 4-point loop, k = 4 gives prev 3 and next 1, the same as k = 0,
        // so both ends of the seam line up.
        size_t next = k + 1 >= n ? (loop ? (k + 1) % count : i) : (k + 1) % count;
        Vector3 tangent = points[next].position - points[prev].position;
        Vector3 toView = viewPosition - p.position;
        // The cross product is perpendicular to both the strip and the line of sight, which turns
        // the width towards the viewer.
        Vector3 side = glm::cross(tangent, toView);
        float len = glm::length(side);
        // Points on top of each other (or in line with the view) keep the previous direction.
        side = len > 1e-7f ? side / len : lastSide;
        lastSide = side;
        float u = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f;
        Vector3 half = side * (p.width * 0.5f);
        vertices.push_back({p.position - half, {u, 0.0f}, p.color});
        vertices.push_back({p.position + half, {u, 1.0f}, p.color});
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        uint32_t a = base + static_cast<uint32_t>(2 * k);
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
}

}  // namespace engine
