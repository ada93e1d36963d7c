/*
 * Sets up a Bullet world and decides which broadphase pairs it may form. The constructor hands the
 * filter pointers to the layer rows and the world, and Bullet then consults it on candidate pairs.
 */
#include "engine/physics/internal/BulletWorld.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/physics/internal/BulletAllocator.h"

namespace engine {

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    int l0 = LayerOfGroup(p0->m_collisionFilterGroup);
    // A group of 0 gives layer 32, past the last row, so it pairs with nothing. Only p0's row is
    // read: layer 3 against layer 5 tests bit 5 of row 3, so the matrix must be symmetric.
    if (l0 >= 32 || !(rows[l0] & static_cast<uint32_t>(p1->m_collisionFilterGroup))) return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->isStaticObject() && o1->isStaticObject()) return false;
    return !(world && world->Sweeping() && !o0->isStaticOrKinematicObject() &&
             !o1->isStaticOrKinematicObject());
}

btDefaultCollisionConstructionInfo BulletWorld::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

BulletWorld::BulletWorld() {
    if (!BulletAllocatorInstalled())
        Log::Error("BulletWorld: Bullet's allocator was not installed before main");
    // The algorithm expects the sphere first; this flag tells it the box comes first.
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    // All layers collide until the rows are changed.
    std::fill(std::begin(layerRows), std::end(layerRows), 0xFFFFFFFFu);
    filter.rows = layerRows;
    filter.world = &world;
    // Boxes of bodies that sleep or wait parked stay as they are; code that moves a body refreshes its
    // box itself (BodyTable::PushPose).
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

}  // namespace engine
