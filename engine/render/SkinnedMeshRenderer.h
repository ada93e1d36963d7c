#pragma once
// A mesh renderer whose mesh can be morphed by blend shapes: each shape moves every vertex (and
// normal) by its own offset scaled by the shape's weight, 0..100 (100 = the full offset).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

class TypeRegistry;

struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;  // one per vertex of the base mesh
    std::vector<Vector3> deltaNormals;   // empty, or one per vertex
};

/// Shapes made from the mesh itself, so content can give a generated mesh blend shapes.
enum class GeneratedBlendShapeKind : int32_t {
    PinchMiddle = 0,  // thins the mesh towards its x axis, most in the middle (x = 0), not at the ends
    SquashY = 1,      // flattens it towards y = 0
    StretchX = 2,     // lengthens it along x
};

/// The names content and messages use for the values.
const EnumTable<GeneratedBlendShapeKind>& NameTable(GeneratedBlendShapeKind);
struct GeneratedBlendShape {
    std::string name;
    GeneratedBlendShapeKind kind = GeneratedBlendShapeKind::PinchMiddle;
    /// Share of the full effect at weight 100 (PinchMiddle 0.6 leaves 40 % of the thickness in the middle).
    float amount = 0.5f;

    static void Register(TypeRegistry& registry);
};

class SkinnedMeshRenderer final : public MeshRenderer {
public:
    /// Authored shapes, added in order (after any added in code) when the renderer is created.
    std::vector<GeneratedBlendShape> generatedShapes;
    /// Builds a generated shape's offsets for `mesh`.
    static BlendShape Generate(const GeneratedBlendShape& generated, const Mesh& mesh);

    /// Adds a shape; returns its index, or -1 (and logs) when its offsets do not match the mesh.
    int AddBlendShape(BlendShape shape);
    int BlendShapeCount() const { return static_cast<int>(_shapes.size()); }
    /// Index of the shape with this name, or -1.
    int GetBlendShapeIndex(const std::string& name) const;
    /// Sets a shape's weight (0..100 is the authored range; values outside it extrapolate). A bad
    /// index is logged and ignored.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    /// The base mesh with the weighted shapes applied; rebuilt when a weight or the mesh changed.
    const Mesh* DrawMesh() override;
    /// Same as DrawMesh (for callers that want the morphed vertices, such as tests).
    const Mesh& BakedMesh() { return *DrawMesh(); }

    void OnCreate() override;

    static void Register(TypeRegistry& registry);

private:
    std::vector<BlendShape> _shapes;
    std::vector<float> _weights;
    Mesh _baked;
    const Mesh* _bakedFrom = nullptr;
    uint64_t _bakedVersion = 0;
    bool _dirty = true;
};

}  // namespace engine
