/*
 * Scales a mesh along one axis about a fixed coordinate, working from an untouched copy so that
 * repeated calls never build on an earlier stretch. SetMesh fills both the source copy and the
 * drawn mesh; ApplyNow then rewrites only vertices and normals from the source and the current
 * fields. A changed field shows only after ApplyNow, called directly or by OnLateUpdate when
 * NotifyMeshChanged has set the flag.
 */
#include "engine/deform/StretchDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/geometry/Mesh.h"

namespace engine {

StretchDeformer::StretchDeformer() : _source(std::make_unique<Mesh>()), _mesh(std::make_shared<Mesh>()) {}
StretchDeformer::~StretchDeformer() = default;

void StretchDeformer::SetMesh(const Mesh& source) {
    *_source = source;
    Mesh& m = *_mesh;
    m.name = source.name + " (deformed)";
    m.vertices = source.vertices;
    m.normals = source.normals;
    m.uv = source.uv;
    m.colors = source.colors;
    m.indices = source.indices;
    ApplyNow();
}

void StretchDeformer::ApplyNow() {
    _pending = false;
    const Mesh& src = *_source;
    Mesh& m = *_mesh;
    float len = glm::length(axis);
    Vector3 a = len > 1e-8f ? axis / len : Vector3(0.0f, 1.0f, 0.0f);
    // The floor keeps the square root and the normals' division valid for a factor of -1 or less.
    // A factor of 0.5 gives along 1.5 and across about 0.816, and 1.5 * 0.816 * 0.816 is about 1.
    float along = std::max(1.0f + factor, 0.01f);
    float across = preserveVolume ? 1.0f / std::sqrt(along) : 1.0f;
    m.vertices.resize(src.vertices.size());
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        const Vector3& v = src.vertices[i];
        float h = glm::dot(v, a);
        Vector3 perp = v - h * a;
        // With anchor 1 and along 1.5, a vertex at h = 3 moves to 1 + 2 * 1.5 = 4, while one at h
        // = 1 keeps its height.
        m.vertices[i] = a * (anchor + (h - anchor) * along) + perp * across;
    }
    // Normals take the inverse scale so they stay square to the stretched surface.
    m.normals.resize(src.normals.size());
    for (size_t i = 0; i < src.normals.size(); ++i) {
        const Vector3& n = src.normals[i];
        float h = glm::dot(n, a);
        Vector3 scaled = a * (h / along) + (n - h * a) / across;
        float l = glm::length(scaled);
        // A zero-length normal cannot be normalised, so the source value is kept.
        m.normals[i] = l > 1e-8f ? scaled / l : n;
    }
    m.MarkChanged();
}

void StretchDeformer::OnLateUpdate() {
    if (_pending) ApplyNow();
}

void StretchDeformer::Register(TypeRegistry& r) {
    r.RegisterComponent<StretchDeformer>(
         "StretchDeformer",
         "Stretches or squashes its object's mesh along one axis (a tube's spawn pulse animates it).")
        .BS_FIELD(factor,
                  "How much longer the mesh is along the axis: 0 as modelled, 0.5 half as long again, -0.5 "
                  "half as long.",
                  "x")
        .BS_FIELD(axis, "The local axis stretched along; need not be normalised.")
        .BS_FIELD(anchor, "The coordinate along the axis that stays in place.", "units")
        .BS_FIELD(
            preserveVolume,
            "Thin the mesh across the axis as it stretches and widen it as it squashes, keeping its volume.")
        .BS_METHOD(NotifyMeshChanged)
        .BS_METHOD(ApplyNow);
}

}  // namespace engine
