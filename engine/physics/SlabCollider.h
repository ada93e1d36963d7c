#pragma once
// A solid slab along a line in the object's xy plane: one box per segment of `points`, reaching `top`
// above the line and `thickness` below it, `depth` deep along z. "Below" is the right-hand side of the
// line as it runs (down for a line running towards +x). Boxes are solid where a triangle mesh is a
// hollow skin: a body pressed into the slab is pushed back out of its top until it is more than half
// the slab's height deep, so a heavy pile cannot squeeze through a thin generated surface.
//
// The line is set by code (a spline mesh hands over its samples); Refresh takes a moved line in place
// while the number of points stays the same, with no new shape and no allocation.
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"

namespace engine {

class TypeRegistry;

class SlabCollider : public Collider {
public:
    /// How far the solid reaches above the line (a tube's radius, so bodies rest on the tube).
    float top = 0.0f;
    /// How far the solid reaches below the line.
    float thickness = 1.0f;
    /// Full extent along z.
    float depth = 1.0f;
    /// The line, in local units; at least two points. Segments shorter than 1e-5 are skipped. While it
    /// is empty (not handed over yet) the collider quietly has no shape.
    std::vector<Vector3> points;

    static void Register(TypeRegistry& registry);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) override;
    bool RefitShape(btCollisionShape& shape, const Vector3& scale) override;

private:
    // Number of segments the current shape was built for.
    int _segments = 0;
};

}  // namespace engine
