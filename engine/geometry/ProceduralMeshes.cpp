/*
 * Generates sphere, box, cylinder, rounded bar and quad meshes centred on the origin. The solid
 * shapes lay out vertices in rows, let AddGrid join neighbouring rows into triangles, and then
 * have each triangle turned to face outward, so the order in which indices are first written does
 * not matter. The quad is flat and writes its winding directly. SharedPrimitive maps a kind and
 * size to one of these generators and keeps the result, so equal requests share a single mesh.
 */
#include "engine/geometry/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/geometry/Mesh.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Every generator below builds a shape that is convex about a known centre line; rather than tracking
// the winding of each strip by hand, each triangle is turned so that its face normal points away from
// that line, which is what "clockwise seen from outside" means for these shapes.
void OrientOutward(Mesh& m, float halfSegmentX) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                c = m.vertices[m.indices[i + 2]];
        Vector3 n = glm::cross(b - a, c - a);
        Vector3 centroid = (a + b + c) / 3.0f;
        // The nearest point of the centre segment. With a half length of 1.5, a centroid at x =
        // 1.8 is measured from 1.5 and one at x = 0.4 from 0.4; a half length of zero measures
        // from the origin.
        Vector3 axisPoint(std::clamp(centroid.x, -halfSegmentX, halfSegmentX), 0.0f, 0.0f);
        // Swapping two corners reverses the winding. Triangles collapsed at a pole have a zero
        // normal and are left alone.
        if (glm::dot(n, centroid - axisPoint) < 0.0f) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

void AddGrid(Mesh& m, uint32_t base, int cols, int rows) {
    // (cols + 1) x (rows + 1) vertices laid out row by row.
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            // A row holds cols + 1 vertices. With cols = 2 and base 0, the second cell of the
            // first row has a = 1, b = 2, c = 4 and d = 5, giving triangles 1-4-2 and 2-4-5.
            uint32_t a = base + static_cast<uint32_t>(i * (cols + 1) + j);
            uint32_t b = a + 1;
            uint32_t c = a + static_cast<uint32_t>(cols + 1);
            uint32_t d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
}

}  // namespace

std::shared_ptr<Mesh> MakeSphere(float radius, int segments, int rings) {
    // Fewer than three segments or two rings would enclose no volume.
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    for (int i = 0; i <= rings; ++i) {
        float theta = kPi * static_cast<float>(i) / rings;
        // The last column repeats the first position with u = 1 instead of 0; sharing the vertex
        // would squeeze the whole texture backwards into the final strip.
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            Vector3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            m->vertices.push_back(n * radius);
            // On a sphere about the origin the unit direction is also the normal.
            m->normals.push_back(n);
            m->uv.emplace_back(static_cast<float>(j) / segments, 1.0f - static_cast<float>(i) / rings);
        }
    }
    AddGrid(*m, 0, segments, rings);
    OrientOutward(*m, 0.0f);
    return m;
}

std::shared_ptr<Mesh> MakeBox(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {Vec3::Right, Vec3::Left, Vec3::Up, Vec3::Down, Vec3::Forward, Vec3::Back};
    for (const Vector3& n : normals) {
        // Two axes spanning the face.
        Vector3 u = std::fabs(n.y) > 0.5f ? Vec3::Right : Vec3::Up;
        // The first axis must not be parallel to the normal or this product would be zero, hence
        // Right for the top and bottom faces.
        Vector3 v = glm::cross(n, u);
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        const float corners[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (auto& c : corners) {
            // Scales each component by its own half size. For a size of (2, 4, 6), the corner (1,
            // -1, -1) of the right face lands at (1, -2, -3).
            Vector3 p = (n + u * c[0] + v * c[1]) * h;
            // Each face gets its own four vertices, so normals stay flat and edges stay sharp.
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->uv.emplace_back((c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f);
        }
        AddGrid(*m, base, 1, 1);
    }
    OrientOutward(*m, 0.0f);
    return m;
}

std::shared_ptr<Mesh> MakeCylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    m->name = "Cylinder";
    float hh = height * 0.5f;
    // Side: two rings.
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            Vector3 n(std::cos(phi), 0.0f, std::sin(phi));
            m->vertices.push_back(n * radius + Vector3(0.0f, i == 0 ? hh : -hh, 0.0f));
            m->normals.push_back(n);
            m->uv.emplace_back(static_cast<float>(j) / segments, i == 0 ? 1.0f : 0.0f);
        }
    AddGrid(*m, 0, segments, 1);
    // Caps: a centre and a ring each.
    for (float side : {1.0f, -1.0f}) {
        // The caps repeat the rim positions with vertical normals, as sharing the side's vertices
        // would shade the edge as if it were round.
        uint32_t centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.emplace_back(0.0f, side * hh, 0.0f);
        m->normals.emplace_back(0.0f, side, 0.0f);
        m->uv.emplace_back(0.5f, 0.5f);
        for (int j = 0; j < segments; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            m->vertices.emplace_back(std::cos(phi) * radius, side * hh, std::sin(phi) * radius);
            m->normals.emplace_back(0.0f, side, 0.0f);
            m->uv.emplace_back(0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi));
        }
        for (int j = 0; j < segments; ++j) {
            uint32_t a = centre + 1 + static_cast<uint32_t>(j);
            // Wraps the last slice to the first rim vertex: with 8 segments, j = 7 joins rim
            // vertices 7 and 0.
            uint32_t b = centre + 1 + static_cast<uint32_t>((j + 1) % segments);
            m->indices.insert(m->indices.end(), {centre, a, b});
        }
    }
    // The cylinder is convex about the y axis, not the x axis: orient against the centroid's own height.
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        Vector3 a = m->vertices[m->indices[i]], b = m->vertices[m->indices[i + 1]],
                c = m->vertices[m->indices[i + 2]];
        Vector3 n = glm::cross(b - a, c - a);
        Vector3 centroid = (a + b + c) / 3.0f;
        Vector3 axisPoint(0.0f, std::clamp(centroid.y, -hh * 0.999f, hh * 0.999f), 0.0f);
        // Cap centroids lie at the full half height, while side centroids lie at a third of it. A
        // cap is measured straight up or down from mid-height, which gives its vertical normal a
        // clear sign; the side is measured outward from the axis.
        if (std::fabs(centroid.y) >= hh * 0.999f) axisPoint = Vector3(centroid.x, 0.0f, centroid.z);
        if (glm::dot(n, centroid - axisPoint) < 0.0f) std::swap(m->indices[i + 1], m->indices[i + 2]);
    }
    return m;
}

std::shared_ptr<Mesh> MakeRoundedBar(float length, float radius, int segments, int lengthSegments) {
    segments = std::max(4, segments);
    lengthSegments = std::max(1, lengthSegments);
    int rings = segments % 2 == 0 ? segments : segments + 1;  // even, so the equator is a ring
    radius = std::max(radius, 1e-4f);
    // The caps take one radius off each end: length 4 and radius 0.5 leave a straight half of 1.5.
    // A bar shorter than its thickness has no straight part and becomes a sphere.
    float half = std::max(0.0f, length * 0.5f - radius);
    auto m = std::make_shared<Mesh>();
    m->name = "RoundedBar";
    // A sphere around the x axis cut at its equator, the halves pushed apart; the straight middle
    // between them is split into `lengthSegments` bands so the bar can bend and morph along its length.
    int rows = 0;
    // Adds one ring at angle theta from the +x pole, shifted along x by offset. It also counts the
    // rows, which AddGrid needs below.
    auto ring = [&](float theta, float offset) {
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.0f * kPi * static_cast<float>(j) / segments;
            Vector3 n(std::cos(theta), std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi));
            Vector3 p = n * radius + Vector3(offset, 0.0f, 0.0f);
            m->vertices.push_back(p);
            m->normals.push_back(n);
            // The first texture coordinate follows the actual position along the bar, so the
            // texture is not bunched up at the caps.
            m->uv.emplace_back((p.x + length * 0.5f) / std::max(length, 1e-4f),
                               static_cast<float>(j) / segments);
        }
        ++rows;
    };
    for (int i = 0; i <= rings / 2; ++i) ring(kPi * static_cast<float>(i) / rings, half);
    // Adds just the rings strictly between the two equators, since the cap loops supply those.
    // With a half of 1.5 and three bands, the offsets are 0.5 and -0.5.
    for (int k = 1; k < lengthSegments; ++k)
        ring(kPi * 0.5f, half - 2.0f * half * static_cast<float>(k) / lengthSegments);
    // Starts at the equator again, now at the other end; this second ring is what closes the
    // straight part.
    for (int i = rings / 2; i <= rings; ++i) ring(kPi * static_cast<float>(i) / rings, -half);
    // There is one band fewer than there are rows. With 8 segments and 4 length segments, 5 + 3 +
    // 5 rows make 12 bands.
    AddGrid(*m, 0, segments, rows - 1);
    OrientOutward(*m, half);
    return m;
}

std::shared_ptr<Mesh> MakeQuad(const Vector2& size) {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    Vector2 h = size * 0.5f;
    m->vertices = {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}};
    // The quad is one-sided and faces -z. OrientOutward could not decide its winding, because a
    // flat shape through the origin gives a dot product of zero.
    m->normals.assign(4, Vec3::Back);
    m->uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Seen from -z: bottom-left, top-left, bottom-right is clockwise.
    m->indices = {0, 1, 2, 2, 1, 3};
    return m;
}

std::shared_ptr<Mesh> SharedPrimitive(PrimitiveKind kind, const Vector3& size, int segments) {
    using Key = std::tuple<int, float, float, float, int>;
    // The cache holds a reference to every mesh it made, so they live until the program ends.
    // Callers with equal keys receive the same object, so copy it before changing its vertices.
    static std::map<Key, std::shared_ptr<Mesh>> cache;
    if (kind == PrimitiveKind::None) return nullptr;
    // Sizes are compared exactly, and the segment count is part of the key even for boxes and
    // quads, which do not use it.
    Key key{static_cast<int>(kind), size.x, size.y, size.z, segments};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Mesh> m;
    switch (kind) {
        case PrimitiveKind::Sphere:
            // The size is a diameter, so 1 gives a radius of 0.5. Rings are two thirds of the
            // segments, for instance 16 for 24.
            m = MakeSphere(size.x * 0.5f, segments, std::max(2, segments * 2 / 3));
            break;
        case PrimitiveKind::Box:
            m = MakeBox(size);
            break;
        case PrimitiveKind::Cylinder:
            m = MakeCylinder(size.x * 0.5f, size.y, segments);
            break;
        case PrimitiveKind::RoundedBar:
            // x is the full length and y the thickness; 24 segments give 12 bands along the
            // straight part.
            m = MakeRoundedBar(size.x, size.y * 0.5f, segments, std::max(1, segments / 2));
            break;
        case PrimitiveKind::Quad:
            m = MakeQuad(Vector2(size.x, size.y));
            break;
        case PrimitiveKind::None:
            break;
    }
    cache[key] = m;
    return m;
}

// The argument only picks the overload; the table is static, so the reference stays valid.
const EnumTable<PrimitiveKind>& NameTable(PrimitiveKind) {
    using E = PrimitiveKind;
    static constexpr EnumEntry<E> names[] = {
        {E::None, "None"},         {E::Sphere, "Sphere"},         {E::Box, "Box"},
        {E::Cylinder, "Cylinder"}, {E::RoundedBar, "RoundedBar"}, {E::Quad, "Quad"}};
    static constexpr EnumTable<E> table("PrimitiveKind", names);
    return table;
}

}  // namespace engine
