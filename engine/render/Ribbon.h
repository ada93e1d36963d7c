#pragma once
// Camera-facing strips through a row of points: the geometry of trails and lines.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/DynamicVertex.h"

namespace engine {

struct RibbonPoint {
    Vector3 position{0.0f};
    float width = 0.1f;  // world units across
    Color color;
};

/// Appends a strip through `count` points, turned to face `viewPosition`: two vertices per point,
/// u running 0..1 along the strip and v 0..1 across it. Fewer than two points add nothing; `loop`
/// closes the strip back to the first point.
void AppendRibbon(const RibbonPoint* points, size_t count, const Vector3& viewPosition, bool loop,
                  std::vector<DynamicVertex>& vertices, std::vector<uint32_t>& indices);

}  // namespace engine
