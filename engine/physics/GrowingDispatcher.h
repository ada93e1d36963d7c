#pragma once
// Bullet's collision dispatcher with pools that grow. Contact manifolds and pair algorithms come from
// fixed pools, and past a pool's end Bullet's own dispatcher allocates every new one on its own (each
// new pair of a busy scene). Here a full pool gets a sibling as large as all before it together, so a
// world settles on pools that fit its busiest moment and then allocates nothing for new pairs.
#include <LinearMath/btPoolAllocator.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine {

class GrowingDispatcher : public btCollisionDispatcher {
public:
    explicit GrowingDispatcher(btCollisionConfiguration* config);

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* ptr) override;

    /// Manifolds the pools hold without growing.
    int ManifoldCapacity() const { return _manifolds.capacity; }
    /// Pair algorithms the pools hold without growing.
    int AlgorithmCapacity() const { return _algorithms.capacity; }

private:
    struct Pools {
        btPoolAllocator* first = nullptr;  // the configuration's
        std::vector<std::unique_ptr<btPoolAllocator>> more;
        int capacity = 0;
        btPoolAllocator* WithRoom();
        btPoolAllocator* Owner(void* ptr);
    };

    Pools _manifolds, _algorithms;
};

}  // namespace engine
