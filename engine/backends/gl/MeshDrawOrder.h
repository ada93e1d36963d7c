#pragma once
// The order a frame draws its meshes in: opaque ones as one instanced draw per (material, mesh), the
// draws of a render queue nearest first; transparent ones back to front within their queue.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Material;
class Mesh;

struct MeshItem {
    const Material* material;
    const Mesh* mesh;
    Matrix4 model;
    float depth;              // along the camera's forward axis
    float groupDepth = 0.0f;  // opaque: the nearest depth among the items drawn with it in one call
};

/// Queue, then each (material, mesh) run by its nearest item, nearest first; within a run nearest first.
void SortOpaque(std::vector<MeshItem>& items);
/// Queue, then farthest first.
void SortTransparent(std::vector<MeshItem>& items);

}  // namespace engine
