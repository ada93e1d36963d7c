#pragma once
// Leaves a fading strip behind its moving object. Points are dropped every `minVertexDistance` of
// travel and live `time` seconds of game time; the newest end follows the object every frame.
// Storage is a fixed ring of `maxPoints`, made when the trail is created: no allocation in play.
#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

struct DynamicVertex;
struct RibbonPoint;
class TypeRegistry;

class TrailRenderer final : public Renderer {
public:
    TrailRenderer() : Renderer(RendererKind::Trail) {}

    /// Seconds a point lives.
    float time = 0.3f;
    /// Travel in world units before a new point is dropped.
    float minVertexDistance = 0.05f;
    /// Width at the object and at the far (oldest) end, world units.
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// When false no new points are dropped; the existing ones still fade out.
    bool emitting = true;
    /// Most points kept (older ones are dropped first); read when the trail is created.
    int maxPoints = 64;

    /// Forgets every point (a teleported ball must not draw a streak to its new place).
    void Clear();
    /// Points kept, the live end included.
    size_t PositionCount() const;
    /// Point i, oldest first; the last is the object's position.
    Vector3 GetPosition(size_t i) const;

    /// Appends this trail's strip (facing `viewPosition`) to the frame's geometry.
    void AppendGeometry(const Vector3& viewPosition, std::vector<RibbonPoint>& scratch,
                        std::vector<DynamicVertex>& vertices, std::vector<uint32_t>& indices) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;

    static void Register(TypeRegistry& registry);

private:
    struct Point {
        Vector3 position;
        double born;
    };
    const Point& At(size_t i) const { return _ring[(_first + i) % _ring.size()]; }
    void Drop(double now);

    std::vector<Point> _ring;
    size_t _first = 0;
    size_t _count = 0;  // dropped points, not counting the live end
    Vector3 _head{0.0f};
    bool _hasHead = false;
    double _now = 0.0;
};

}  // namespace engine
