// The dispatcher's pools grow to what is asked of them, and blocks go back to the pool they came from.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/internal/GrowingDispatcher.h"

namespace {

// Checks how a dispatcher with deliberately tiny pools, 4 manifolds and 4 algorithms, grows and
// reuses its blocks. Both tests drive it directly through Bullet's own calls, with no world and no
// simulation step, and compare the capacities after each phase. One lets the pools double on
// demand, then frees and refills them; the other sets the size in advance and also follows the
// peak counts. Each releases its manifolds before the dispatcher goes out of scope.
TEST(GrowingDispatcherTest, FullPoolsGrowAndTakeTheirBlocksBack) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4;
    btDefaultCollisionConfiguration config(info);
    engine::GrowingDispatcher dispatcher(&config);
    btSphereShape sphere(0.5f);
    btCollisionObject a, b;
    a.setCollisionShape(&sphere);
    b.setCollisionShape(&sphere);

    std::vector<btPersistentManifold*> manifolds;
    std::vector<void*> algorithms;
    for (int i = 0; i < 20; ++i) {
        manifolds.push_back(dispatcher.getNewManifold(&a, &b));
        algorithms.push_back(dispatcher.allocateCollisionAlgorithm(32));
    }
    EXPECT_EQ(dispatcher.getNumManifolds(), 20);
    // 4, then 4 more, 8 more, 16 more: doubling, never one block at a time.
    EXPECT_EQ(dispatcher.ManifoldCapacity(), 32);
    EXPECT_EQ(dispatcher.AlgorithmCapacity(), 32);

    // Blocks freed from every pool are handed out again before anything grows.
    for (int i = 0; i < 20; i += 2) {
        // The even indices reach every growth stage: 0 and 2 from the first 4 blocks, 4 and 6 from
        // the next 4, 8 to 14 from the 8, and 16 and 18 from the last 16.
        dispatcher.releaseManifold(manifolds[i]);
        dispatcher.freeCollisionAlgorithm(algorithms[i]);
    }
    // 10 blocks are still held, so 22 more make 32, exactly the capacity. A freed block that could
    // not be reused would force another growth here.
    for (int i = 0; i < 22; ++i) {
        dispatcher.getNewManifold(&a, &b);
        dispatcher.allocateCollisionAlgorithm(32);
    }
    EXPECT_EQ(dispatcher.getNumManifolds(), 32);
    EXPECT_EQ(dispatcher.ManifoldCapacity(), 32);
    EXPECT_EQ(dispatcher.AlgorithmCapacity(), 32);
    while (dispatcher.getNumManifolds() > 0)
        dispatcher.releaseManifold(dispatcher.getManifoldByIndexInternal(0));
}

TEST(GrowingDispatcherTest, AReserveIsOneBlockThatLaterPairsFillWithoutGrowing) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4;
    btDefaultCollisionConfiguration config(info);
    engine::GrowingDispatcher dispatcher(&config);
    // The request is a total and not an addition: pools of 4 end at 50 and 30, not at 54 and 34.
    dispatcher.Reserve(50, 30);
    dispatcher.Reserve(10, 10);  // less than held: nothing changes
    EXPECT_EQ(dispatcher.ManifoldCapacity(), 50);
    EXPECT_EQ(dispatcher.AlgorithmCapacity(), 30);
    btSphereShape sphere(0.5f);
    btCollisionObject a, b;
    a.setCollisionShape(&sphere);
    b.setCollisionShape(&sphere);
    std::vector<void*> algorithms;
    for (int i = 0; i < 50; ++i) dispatcher.getNewManifold(&a, &b);
    for (int i = 0; i < 30; ++i) algorithms.push_back(dispatcher.allocateCollisionAlgorithm(32));
    EXPECT_EQ(dispatcher.ManifoldCapacity(), 50) << "the reserve holds exactly what it was made for";
    EXPECT_EQ(dispatcher.AlgorithmCapacity(), 30);
    EXPECT_EQ(dispatcher.PeakManifolds(), 50);
    dispatcher.releaseManifold(dispatcher.getManifoldByIndexInternal(0));
    dispatcher.getNewManifold(&a, &b);
    EXPECT_EQ(dispatcher.PeakManifolds(), 50) << "the peak is of blocks taken at once";
    for (void* p : algorithms) dispatcher.freeCollisionAlgorithm(p);
    // Read after every algorithm is freed: the peak must not sink with the number in use.
    EXPECT_EQ(dispatcher.PeakAlgorithms(), 30);
    while (dispatcher.getNumManifolds() > 0)
        dispatcher.releaseManifold(dispatcher.getManifoldByIndexInternal(0));
}

}  // namespace
