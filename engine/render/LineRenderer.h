#pragma once
// Draws a strip through a list of points (an aim preview, a guide), turned to face the camera.
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct DynamicVertex;
struct RibbonPoint;
class TypeRegistry;

class LineRenderer final : public Renderer {
public:
    LineRenderer() : Renderer(RendererKind::Line) {}

    /// Points in world space when true, in the object's local space when false.
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;
    /// Width at the first and at the last point, world units.
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    size_t PositionCount() const { return _positions.size(); }
    /// Grows (with points at the origin) or shrinks the list.
    void SetPositionCount(size_t count) { _positions.resize(count); }
    /// Ignored (and logged) for an index out of range.
    void SetPosition(size_t index, const Vector3& p);
    Vector3 GetPosition(size_t index) const;
    void SetPositions(const std::vector<Vector3>& points) { _positions.assign(points.begin(), points.end()); }
    const std::vector<Vector3>& Positions() const { return _positions; }

    /// Appends the line's strip (facing `viewPosition`) to the frame's geometry.
    void AppendGeometry(const Vector3& viewPosition, std::vector<RibbonPoint>& scratch,
                        std::vector<DynamicVertex>& vertices, std::vector<uint32_t>& indices) const;

    static void Register(TypeRegistry& registry);

private:
    std::vector<Vector3> _positions;
};

}  // namespace engine
