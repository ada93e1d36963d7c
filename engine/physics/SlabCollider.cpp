#include "engine/physics/SlabCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/BulletConvert.h"

namespace engine {

namespace {

constexpr float kShortest = 1e-5f;

// Bullet's compound does not own its children; this one does, so they die with the shape.
struct OwningCompound : btCompoundShape {
    explicit OwningCompound(int capacity) : btCompoundShape(true, capacity) {}
    std::vector<std::unique_ptr<btBoxShape>> boxes;
};

struct Segment {
    btTransform pose;
    btVector3 half;
};

// The box of the segment a..b (already scaled): its top face `top` above the line, its bottom
// `thickness` below, lengthened by `top` at both ends so neighbours meet at a bend and the ends reach
// as far as a tube's rounded end would.
Segment Box(const Vector3& a, const Vector3& b, float top, float thickness, float depth) {
    Vector3 d = b - a;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    Vector3 along(d.x / length, d.y / length, 0.0f);
    Vector3 below(along.y, -along.x, 0.0f);
    Vector3 middle = (a + b) * 0.5f;
    middle.z = 0.5f * (a.z + b.z);
    Vector3 centre = middle + below * (0.5f * (thickness - top));
    btMatrix3x3 basis(along.x, below.x * -1.0f, 0.0f,  //
                      along.y, below.y * -1.0f, 0.0f,  //
                      0.0f, 0.0f, 1.0f);
    Segment s;
    s.pose = btTransform(basis, ToBt(centre));
    s.half = btVector3(0.5f * length + top, 0.5f * (top + thickness), 0.5f * depth);
    return s;
}

template <class F>
int ForEachSegment(const std::vector<Vector3>& points, const Vector3& scale, float top, float thickness,
                   float depth, F&& fn) {
    int n = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = points[i] * scale, b = points[i + 1] * scale;
        float dx = b.x - a.x, dy = b.y - a.y;
        if (dx * dx + dy * dy <= kShortest * kShortest) continue;
        fn(n++, Box(a, b, top, thickness, depth));
    }
    return n;
}

}  // namespace

std::unique_ptr<btCollisionShape> SlabCollider::CreateShape(const Vector3& scale) {
    const float sy = std::fabs(scale.y), sz = std::fabs(scale.z);
    const float t = top * sy, below = thickness * sy, d = depth * sz;
    auto fail = [&](const std::string& reason) {
        Log::Error("SlabCollider on '" + gameObject().Path() + "': " + reason +
                   "; it takes no part in physics");
        _segments = 0;
        return nullptr;
    };
    if (!(t >= 0.0f) || !(below >= 0.0f) || !(t + below > 0.0f))
        return fail("top + thickness is not positive");
    if (!(d > 0.0f)) return fail("depth " + std::to_string(depth) + " at this scale is not positive");
    if (points.empty()) {
        // Enabled before its spline mesh has handed it a line: no shape until the line comes.
        _segments = 0;
        return nullptr;
    }
    auto compound = std::make_unique<OwningCompound>(static_cast<int>(points.size()));
    int n = ForEachSegment(points, scale, t, below, d, [&](int, const Segment& s) {
        // Unit boxes scaled to size, so a refit can resize them in place.
        auto& box = compound->boxes.emplace_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        box->setMargin(0.0f);
        box->setLocalScaling(s.half * 2.0f);
        compound->addChildShape(s.pose, box.get());
    });
    if (n == 0) return fail("its line has no segment (" + std::to_string(points.size()) + " points)");
    _segments = n;
    return compound;
}

bool SlabCollider::RefitShape(btCollisionShape& shape, const Vector3& scale) {
    auto* compound = dynamic_cast<btCompoundShape*>(&shape);
    if (!compound || _segments == 0) return false;
    const float t = top * std::fabs(scale.y), below = thickness * std::fabs(scale.y),
                d = depth * std::fabs(scale.z);
    int count = 0;
    ForEachSegment(points, scale, t, below, d, [&](int, const Segment&) { ++count; });
    if (count != _segments || !(t + below > 0.0f) || !(d > 0.0f)) return false;
    ForEachSegment(points, scale, t, below, d, [&](int i, const Segment& s) {
        compound->getChildShape(i)->setLocalScaling(s.half * 2.0f);
        compound->updateChildTransform(i, s.pose, false);
    });
    compound->recalculateLocalAabb();
    return true;
}

void SlabCollider::Register(TypeRegistry& r) {
    // The line is generated at run time (a spline mesh hands its samples over).
    r.RegisterComponent<SlabCollider, Collider>(
         "SlabCollider", "A solid following a spline path in the plane: a gate's body that balls roll over.")
        .BS_FIELD(top,
                  "How far the solid reaches above the path (a tube's radius, so bodies rest on the tube).",
                  "units")
        .BS_FIELD(thickness, "How far the solid reaches below the path.", "units")
        .BS_FIELD(depth, "Full extent along z.", "units");
}

}  // namespace engine
