/*
 * Refits the tree first, then replaces the shape's local bounds, so both cover the moved vertices.
 */
#include "engine/physics/internal/RefittableMeshShape.h"

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

namespace engine {

void RefittableMeshShape::Refit(const btVector3& treeMin, const btVector3& treeMax, const btVector3& usedMin,
                                const btVector3& usedMax) {
    getOptimizedBvh()->refit(m_meshInterface, treeMin, treeMax);
    for (int axis = 0; axis < 3; ++axis) {
        // Pushed outward on both sides: 0..2 with margin 0.04 becomes -0.04..2.04.
        m_localAabbMax[axis] = usedMax[axis] + m_collisionMargin;
        m_localAabbMin[axis] = usedMin[axis] - m_collisionMargin;
    }
}

}  // namespace engine
