#pragma once
// The Bullet objects behind one PhysicsWorld, shared by its parts (the body table, contact tracking and
// the queries); for the physics sources only.
//
// Layers: an object's layer (0..31) is its collision group, one bit; `layerRows[a]` has bit b set while
// layers a and b collide.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>

#include "engine/physics/internal/BatchedDynamicsWorld.h"
#include "engine/physics/internal/GrowingDispatcher.h"

namespace engine {

inline int GroupOfLayer(int layer) {
    return static_cast<int>(1u << layer);
}
inline int LayerOfGroup(int group) {
    return std::countr_zero(static_cast<uint32_t>(group));
}

// Broadphase pairs: the layer matrix decides, and two static bodies never pair (nothing moves them into
// each other, and a static trigger on a static wall reports nothing). During the world's motion sweeps
// two moving bodies are not tested either (see BatchedDynamicsWorld).
struct LayerFilter : btOverlapFilterCallback {
    const uint32_t* rows = nullptr;
    const BatchedDynamicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's sequential impulse solver, with its per-step arrays made ahead for a known crowd (they keep
// what they grew to, so after a reserve a step of that size allocates nothing).
struct ReservingSolver : btSequentialImpulseConstraintSolver {
    void Reserve(int bodies, int contacts) {
        m_tmpSolverBodyPool.reserve(bodies);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }
    int ContactCapacity() const { return m_tmpSolverContactConstraintPool.capacity(); }
};

struct BulletWorld {
    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Pools for 1 024 manifolds and pair algorithms to start with; the dispatcher grows them to what
    // the scene needs.
    btDefaultCollisionConfiguration config{PoolSizes()};
    // Spheres against boxes, in either order, take Bullet's closed-form test rather than the general
    // convex one: balls against boxes are most of what a scene collides.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    GrowingDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    ReservingSolver solver;
    BatchedDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    uint32_t layerRows[32];
    LayerFilter filter;

private:
    static btDefaultCollisionConstructionInfo PoolSizes();
};

}  // namespace engine
