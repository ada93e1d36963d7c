/*
 * Deforms a base mesh on the CPU by adding weighted per-vertex offsets to a copy of it. Shapes
 * enter through AddBlendShape, either from code or from the authored list that OnCreate turns into
 * offsets with Generate. Changing a weight just marks the result dirty. The work waits for
 * DrawMesh, which rebuilds the copy when a weight, a shape or the base mesh has changed and
 * otherwise hands back the last one.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Offsets are for weight 100 and are relative to the base vertex. They are pushed in vertex order,
// one for each vertex, because DrawMesh pairs them by index. No normal offsets are made.
BlendShape SkinnedMeshRenderer::Generate(const GeneratedBlendShape& generated, const Mesh& mesh) {
    BlendShape shape;
    shape.name = generated.name;
    Vector3 lo, hi;
    mesh.Bounds(lo, hi);
    // The farthest reach from x = 0 on either side, so an off-centre mesh still has its pinch
    // centred on x = 0.
    float half = std::max(std::fabs(lo.x), std::fabs(hi.x));
    shape.deltaVertices.reserve(mesh.vertices.size());
    for (const Vector3& v : mesh.vertices) {
        switch (generated.kind) {
            case GeneratedBlendShapeKind::PinchMiddle: {
                // Falls linearly from 1 at x = 0 to 0 at the far end. With half = 2 and amount
                // 0.6, a vertex at x = 1, y = 1 gets w = 0.5 and a y offset of -0.3, so it ends at
                // 0.7. A mesh with no extent in x takes the full pinch instead of dividing by
                // zero.
                float w = half > 0.0f ? 1.0f - std::min(1.0f, std::fabs(v.x) / half) : 1.0f;
                shape.deltaVertices.emplace_back(0.0f, -v.y * generated.amount * w,
                                                 -v.z * generated.amount * w);
                break;
            }
            case GeneratedBlendShapeKind::SquashY:
                shape.deltaVertices.emplace_back(0.0f, -v.y * generated.amount, 0.0f);
                break;
            case GeneratedBlendShapeKind::StretchX:
                // Scales about x = 0: with amount 0.5 a vertex at x = 2 moves to 3.
                shape.deltaVertices.emplace_back(v.x * generated.amount, 0.0f, 0.0f);
                break;
        }
    }
    return shape;
}

void SkinnedMeshRenderer::OnCreate() {
    MeshRenderer::OnCreate();
    if (!mesh) return;
    // Runs after any shapes added earlier in code, so those keep the lower indices.
    for (const GeneratedBlendShape& generated : generatedShapes) AddBlendShape(Generate(generated, *mesh));
}

int SkinnedMeshRenderer::AddBlendShape(BlendShape shape) {
    // Without a mesh there is nothing to compare with, so the shape is accepted here and DrawMesh
    // checks the count again.
    if (mesh && shape.deltaVertices.size() != mesh->vertices.size()) {
        Log::Error("SkinnedMeshRenderer on \"" + gameObject().Path() + "\": blend shape \"" + shape.name +
                   "\" has " + std::to_string(shape.deltaVertices.size()) + " offsets for a mesh of " +
                   std::to_string(mesh->vertices.size()) + " vertices");
        return -1;
    }
    _shapes.push_back(std::move(shape));
    // _weights runs parallel to _shapes, so both must grow together. A new shape has no effect
    // until its weight is set.
    _weights.push_back(0.0f);
    _dirty = true;
    return static_cast<int>(_shapes.size()) - 1;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(const std::string& name) const {
    // With duplicate names the first shape added wins.
    for (size_t i = 0; i < _shapes.size(); ++i)
        if (_shapes[i].name == name) return static_cast<int>(i);
    return -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Error("SkinnedMeshRenderer on \"" + gameObject().Path() + "\": no blend shape " +
                   std::to_string(index) + " (it has " + std::to_string(_shapes.size()) + ")");
        return;
    }
    // Setting the same weight every frame leaves the baked mesh valid and costs no rebuild.
    if (_weights[static_cast<size_t>(index)] == weight) return;
    _weights[static_cast<size_t>(index)] = weight;
    _dirty = true;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= BlendShapeCount()) return 0.0f;
    return _weights[static_cast<size_t>(index)];
}

const Mesh* SkinnedMeshRenderer::DrawMesh() {
    if (!mesh) return nullptr;
    // The pointer catches a swapped mesh and the version catches an edit to the same one.
    if (!_dirty && _bakedFrom == mesh.get() && _bakedVersion == mesh->Version()) return &_baked;
    const Mesh& base = *mesh;
    // Assigning into existing vectors reuses their storage: re-baking every frame allocates nothing.
    _baked.vertices.assign(base.vertices.begin(), base.vertices.end());
    _baked.normals.assign(base.normals.begin(), base.normals.end());
    _baked.uv.assign(base.uv.begin(), base.uv.end());
    _baked.colors.assign(base.colors.begin(), base.colors.end());
    _baked.indices.assign(base.indices.begin(), base.indices.end());
    _baked.name = base.name;
    for (size_t s = 0; s < _shapes.size(); ++s) {
        // Weight 50 turns an offset of -0.6 into -0.3.
        float w = _weights[s] / 100.0f;
        const BlendShape& shape = _shapes[s];
        // The mesh may have been replaced since the shape was added, and offsets for another
        // vertex count would be read out of range.
        if (w == 0.0f || shape.deltaVertices.size() != _baked.vertices.size()) continue;
        for (size_t i = 0; i < _baked.vertices.size(); ++i) _baked.vertices[i] += shape.deltaVertices[i] * w;
        if (shape.deltaNormals.size() == _baked.normals.size())
            for (size_t i = 0; i < _baked.normals.size(); ++i) _baked.normals[i] += shape.deltaNormals[i] * w;
    }
    // Adding offsets changes the length of normals, so they are scaled back to 1. A zero normal is
    // left as it is to avoid dividing by zero.
    for (auto& n : _baked.normals) {
        float len = glm::length(n);
        if (len > 0.0f) n /= len;
    }
    // The same Mesh object is reused for each bake, so its version is what tells a new result from
    // the last.
    _baked.MarkChanged();
    _bakedFrom = mesh.get();
    _bakedVersion = mesh->Version();
    _dirty = false;
    return &_baked;
}

// The argument's value is ignored; its type picks the overload.
const EnumTable<GeneratedBlendShapeKind>& NameTable(GeneratedBlendShapeKind) {
    using E = GeneratedBlendShapeKind;
    static constexpr EnumEntry<E> names[] = {
        {E::PinchMiddle, "PinchMiddle"}, {E::SquashY, "SquashY"}, {E::StretchX, "StretchX"}};
    static constexpr EnumTable<E> table("GeneratedBlendShapeKind", names);
    return table;
}

void GeneratedBlendShape::Register(TypeRegistry& r) {
    r.RegisterRecord<GeneratedBlendShape>(
         "GeneratedBlendShape",
         "A blend shape made from the mesh itself rather than modelled, weighted 0..100 at run time.")
        .BS_FIELD(name, "The name code and animations set its weight by.")
        .BS_FIELD(kind, "How it deforms the mesh (PinchMiddle thins it in the middle).")
        .BS_FIELD(amount,
                  "Share of the full effect at weight 100: PinchMiddle 0.6 leaves 40 % of the thickness in "
                  "the middle.",
                  "0..1");
}

void SkinnedMeshRenderer::Register(TypeRegistry& r) {
    r.RegisterComponent<SkinnedMeshRenderer, MeshRenderer>(
         "SkinnedMeshRenderer",
         "Draws a mesh that blend shapes deform (a flexible gate thinning as it is stretched).")
        .BS_FIELD(generatedShapes, "Blend shapes made from the mesh when the renderer is created, in order.");
}

}  // namespace engine
