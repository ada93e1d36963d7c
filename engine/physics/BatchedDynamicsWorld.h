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
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

namespace engine {

class BatchedDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void solveConstraints(btContactSolverInfo& info) override;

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
};

}  // namespace engine
