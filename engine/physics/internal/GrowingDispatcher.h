#pragma once
// Bullet's collision dispatcher with pools that grow. Contact manifolds and pair algorithms come from
// fixed pools, and past a pool's end Bullet's own dispatcher allocates every new one on its own (each
// new pair of a busy scene). Here a full pool gets a sibling as large as all before it together, so a
// world settles on pools that fit its busiest moment and then allocates nothing for new pairs.
#include <LinearMath/btPoolAllocator.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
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
    /// Most manifolds alive at once so far (predictive ones of the motion sweeps included).
    int PeakManifolds() const { return _manifolds.peak; }
    /// Most pair algorithms alive at once so far.
    int PeakAlgorithms() const { return _algorithms.peak; }
    /// Grows the pools now, in one block each, so they hold at least this many without growing later.
    void Reserve(int manifolds, int algorithms);

private:
    struct Pools {
        btPoolAllocator* first = nullptr;  // the configuration's
        std::vector<std::unique_ptr<btPoolAllocator>> more;
        int capacity = 0;
        int live = 0, peak = 0;
        btPoolAllocator* WithRoom();
        btPoolAllocator* Owner(void* ptr);
        void Reserve(int count);
        void Took() { peak = std::max(peak, ++live); }
    };

    Pools _manifolds, _algorithms;
};

}  // namespace engine
