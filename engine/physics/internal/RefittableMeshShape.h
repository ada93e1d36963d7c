#pragma once
// A triangle mesh shape that is refitted to vertices moved in place, given their bounds.
//
// Bullet's own refit recomputes the shape's local bounds afterwards by walking every triangle of the
// tree six times, once per axis direction; a mesh refitted each frame (a goal that fills) spends most of
// its refit there. Here the caller passes the bounds of the vertices the triangles use, which it has
// from copying them, and the shape takes them, widened by its margin, exactly as that walk gives them.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

namespace engine {

class RefittableMeshShape : public btBvhTriangleMeshShape {
public:
    using btBvhTriangleMeshShape::btBvhTriangleMeshShape;

    /// Refits the tree within `treeMin`..`treeMax` (room for its quantisation) and takes `usedMin`..
    /// `usedMax`, the bounds of the vertices the triangles use, as the shape's local bounds.
    void Refit(const btVector3& treeMin, const btVector3& treeMax, const btVector3& usedMin,
               const btVector3& usedMax);
};

}  // namespace engine
