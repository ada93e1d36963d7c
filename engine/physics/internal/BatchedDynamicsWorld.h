#pragma once
// Bullet's discrete dynamics world, with the awake islands handed to the solver in one batch.
//
// Bullet's island step sorts the contact manifolds by island with a quicksort whose every comparison
// reads the bodies of two manifolds, then hands the islands to the solver in batches, manifolds without
// contact points included. In a big heap that is a sixth of the step's solving time. Here the islands are
// found the same way (sleeping, waking, kinematic bodies waking what they touch), the same quicksort runs
// on island ids read once, and the solver gets every awake island's bodies and the manifolds with points,
// in the order that sort gives. Islands share no moving body, a manifold without points adds no rows,
// and a body's result depends only on the order of its own rows: every body ends each step bit for bit
// where Bullet's own world puts it. Worlds with joints take Bullet's own path.
//
// Continuous bodies sweep only against static and kinematic bodies: the sweeps are there so that a fast
// body does not pass through the course, and two moving bodies meet through their discrete contacts. A
// heap of swept balls otherwise spends most of its step sweeping balls against balls.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class BatchedDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void solveConstraints(btContactSolverInfo& info) override;
    void integrateTransforms(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

    /// True while the bodies' motion sweeps run: the broadphase filter then refuses pairs of two
    /// moving bodies.
    bool Sweeping() const { return _sweeping; }

private:
    void UpdateIslandSleeping();
    void CollectManifolds();

    struct IslandManifold {
        int island;
        btPersistentManifold* manifold;
    };

    std::vector<char> _islandAwake;
    std::vector<btCollisionObject*> _bodies;
    btAlignedObjectArray<IslandManifold> _byIsland;
    std::vector<btPersistentManifold*> _manifolds;
    bool _sweeping = false;
};

}  // namespace engine
