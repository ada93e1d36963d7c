/*
 * Sweeps a ring of vertices along the samples of a SplinePath and passes the result to the
 * colliders on the same object. While enabled it listens to the path's OnRebuilt, so a path
 * rebuild runs Rebuild, which reads the fresh samples. One Mesh object is made in the constructor
 * and refilled in place, so whoever holds the shared pointer keeps the current geometry. Collider
 * shapes lag behind until RefreshCollider runs.
 */
#include "engine/spline/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SlabCollider.h"
#include "engine/spline/SplinePath.h"

namespace engine {

SplineMesh::SplineMesh() : _mesh(std::make_shared<Mesh>()) {}
SplineMesh::~SplineMesh() = default;

void SplineMesh::OnCreate() {
    _mesh->name = gameObject().Name() + " (spline)";
    if (!spline) spline = GetComponent<SplinePath>();
}

void SplineMesh::OnEnable() {
    // Looked up again here so that a path added after OnCreate is still found on a later enable.
    if (!spline) spline = GetComponent<SplinePath>();
    if (!spline) {
        Log::Error("SplineMesh on '" + gameObject().Path() + "': no SplinePath set or on the object");
        return;
    }
    _listening = spline;
    _handle = spline->OnRebuilt.Add([this] { Rebuild(); });
    // Subscribing does not replay a rebuild raised while this component was disabled, so the mesh
    // is brought up to date by hand.
    Rebuild();
    // On a later enable the collider already holds this mesh, so its shape is left alone unless
    // autoRefreshCollider is set.
    if (auto* collider = GetComponent<MeshCollider>(); collider && collider->sharedMesh != _mesh)
        RefreshCollider();
}

void SplineMesh::OnDisable() {
    // Unsubscribes from the path remembered in OnEnable, as `spline` may have been reassigned
    // since; otherwise the callback, which captures `this`, would stay on the old path.
    if (SplinePath* path = _listening.Get()) path->OnRebuilt.Remove(_handle);
    _listening.Reset();
}

void SplineMesh::Rebuild() {
    if (!spline) return;
    // Samples() rebuilds a dirty path but does not raise OnRebuilt, so this call cannot re-enter
    // Rebuild.
    const std::vector<SplineSample>& samples = spline->Samples();
    Mesh& m = *_mesh;
    m.vertices.clear();
    m.uv.clear();
    m.indices.clear();
    m.colors.clear();
    // A single sample gives no stretch to cover, so the mesh is left empty. Normals are cleared
    // here because this branch returns before RecalculateNormals.
    if (samples.size() < 2) {
        m.normals.clear();
        m.MarkChanged();
        return;
    }
    const bool bar = shape == SplineMeshShape::Bar;
    const int around = bar ? 4 : std::max(3, sides);
    const int ring = around + 1;  // the seam vertex repeats so texture coordinates can wrap
    // The floor keeps the texture coordinate finite when all samples lie on one spot.
    const float total = std::max(samples.back().distance, 1e-6f);
    // Samples are in the path's local space; vertices go in this object's.
    const bool sameSpace = &spline->transform() == &transform();
    for (const SplineSample& s : samples) {
        Vector3 binormal = glm::cross(s.tangent, s.normal);
        for (int j = 0; j <= around; ++j) {
            float a = (bar ? 0.25f : 0.0f) * 3.14159265f +
                      6.28318531f * static_cast<float>(j) / static_cast<float>(around);
            Vector3 offset;
            if (bar) {
                // Corners of the rectangle at 45° steps: ±thickness across, ±depth/2 along the normal.
                float c = std::cos(a) * 1.41421356f, sn = std::sin(a) * 1.41421356f;
                // Only the thickness follows the point size. With radius 0.1, depth 0.5 and size 2
                // the first corner is 0.2 along the binormal and 0.25 along the normal.
                offset = binormal * (c * radius * s.size) + s.normal * (sn * 0.5f * depth);
            } else {
                offset = (binormal * std::cos(a) + s.normal * std::sin(a)) * (radius * s.size);
            }
            Vector3 p = s.position + offset;
            if (!sameSpace) p = transform().InverseTransformPoint(spline->transform().TransformPoint(p));
            m.vertices.push_back(p);
            m.uv.emplace_back(s.distance / total, static_cast<float>(j) / static_cast<float>(around));
        }
    }
    for (uint32_t i = 0; i + 1 < samples.size(); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(around); ++j) {
            // a and b are neighbours on one ring, c and d the same two on the next. With 8 sides a
            // ring has 9 vertices, so i = 1, j = 2 gives 11, 12, 20, 21. No end caps are made.
            uint32_t a = i * ring + j, b = a + 1, c = a + ring, d = c + 1;
            // Faces outward with the engine's winding (clockwise seen from the front).
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    m.RecalculateNormals();
    if (autoRefreshCollider) RefreshCollider();
}

// The MeshCollider gets the mesh as of the last Rebuild, while the slab reads Samples(), which
// first rebuilds a dirty path.
void SplineMesh::RefreshCollider() {
    if (auto* collider = GetComponent<MeshCollider>()) {
        collider->sharedMesh = _mesh;
        collider->Refresh();
    }
    if (auto* slab = GetComponent<SlabCollider>()) {
        // The samples' line, in this object's space as the vertices are; a same-sized line refits in place.
        slab->points.clear();
        if (spline) {
            const bool sameSpace = &spline->transform() == &transform();
            for (const SplineSample& s : spline->Samples())
                slab->points.push_back(sameSpace ? s.position
                                                 : transform().InverseTransformPoint(
                                                       spline->transform().TransformPoint(s.position)));
        }
        slab->Refresh();
    }
}

const EnumTable<SplineMeshShape>& NameTable(SplineMeshShape) {
    using E = SplineMeshShape;
    static constexpr EnumEntry<E> names[] = {{E::Tube, "Tube"}, {E::Bar, "Bar"}};
    static constexpr EnumTable<E> table("SplineMeshShape", names);
    return table;
}

void SplineMesh::Register(TypeRegistry& r) {
    r.RegisterComponent<SplineMesh>("SplineMesh",
                                    "Builds a tube or a flat bar along a spline path, with a collider to "
                                    "match (a flexible gate's body).")
        .BS_FIELD(spline, "The path followed; the one on this object when not set.")
        .BS_FIELD(shape, "A round tube or a flat bar.")
        .BS_FIELD(radius, "Tube radius, or half the bar's thickness, where a point's size is 1.", "units")
        .BS_FIELD(depth, "The bar's full extent along the point normal.", "units")
        .BS_FIELD(sides, "Vertices around a tube; a bar always has 4.", "vertices")
        .Range(3, 64)
        .BS_FIELD(autoRefreshCollider,
                  "Rebuild the collider after every rebuild of the mesh, not only when asked to.")
        .BS_METHOD(Rebuild)
        .BS_METHOD(RefreshCollider);
}

}  // namespace engine
