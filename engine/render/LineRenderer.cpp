/*
 * Keeps a list of points and turns it into ribbon geometry on request. AppendGeometry brings the
 * points into world space, gives each a width and colour, and hands them to AppendRibbon through a
 * scratch buffer supplied by the caller.
 */
#include "engine/render/LineRenderer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DynamicVertex.h"
#include "engine/render/Ribbon.h"

namespace engine {

void LineRenderer::SetPosition(size_t index, const Vector3& p) {
    if (index >= _positions.size()) {
        Log::Error("LineRenderer on \"" + gameObject().Path() + "\": position " + std::to_string(index) +
                   " is out of range (count " + std::to_string(_positions.size()) + ")");
        return;
    }
    _positions[index] = p;
}

Vector3 LineRenderer::GetPosition(size_t index) const {
    // Out of range reads give the origin without logging, unlike SetPosition.
    return index < _positions.size() ? _positions[index] : Vector3(0.0f);
}

void LineRenderer::AppendGeometry(const Vector3& viewPosition, std::vector<RibbonPoint>& scratch,
                                  std::vector<DynamicVertex>& vertices,
                                  std::vector<uint32_t>& indices) const {
    scratch.clear();
    size_t n = _positions.size();
    // One point makes no line, and the division by n - 1 below needs at least two.
    if (n < 2) return;
    Matrix4 toWorld = useWorldSpace ? Matrix4(1.0f) : transform().LocalToWorld();
    for (size_t i = 0; i < n; ++i) {
        // Runs from 0 to 1 by index, not by distance: five points get 0, 0.25, 0.5, 0.75 and 1
        // however unevenly they are spaced.
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        RibbonPoint rp;
        rp.position = useWorldSpace ? _positions[i] : Vector3(toWorld * Vector4(_positions[i], 1.0f));
        // Widths are in world units even for local points, so the object's scale moves the points
        // but does not thicken the line.
        rp.width = Lerp(startWidth, endWidth, t);
        rp.color = engine::Lerp(startColor, endColor, t);
        scratch.push_back(rp);
    }
    AppendRibbon(scratch.data(), scratch.size(), viewPosition, loop, vertices, indices);
}

// The points go through SetPositions as a whole list, so setting the property replaces the old
// points and their count.
void LineRenderer::Register(TypeRegistry& r) {
    r.RegisterComponent<LineRenderer, Renderer>(
         "LineRenderer", "Draws a line through a list of points (an aiming trajectory).")
        .BS_FIELD(useWorldSpace,
                  "Points are in world space; when false, in the object's own space and moving with it.")
        .BS_FIELD(loop, "Join the last point back to the first.")
        .BS_FIELD(startWidth, "Width at the first point.", "units")
        .BS_FIELD(endWidth, "Width at the last point.", "units")
        .BS_FIELD(startColor, "Colour at the first point, blended along the line to the end colour.")
        .BS_FIELD(endColor, "Colour at the last point.")
        .Property("positions", &LineRenderer::Positions, &LineRenderer::SetPositions,
                  "The points the line runs through, in order.", "units");
}

}  // namespace engine
