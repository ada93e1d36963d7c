// The ball stream the benchmark times, checked for what it must not do in steady play: allocate.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/SceneManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/save/SaveFile.h"
#include "game/ballsystem/BallManager.h"
#include "game/world/GiftManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "support/AllocationCounter.h"
#include "support/BallStreamScenario.h"
#include "support/GameRuntime.h"

namespace {

TEST(BallStreamTest, SteadyPlayTakesBallsFromThePoolWithoutAllocating) {
    scenarios::BallStreamScenario scene(300, 2);
    for (int i = 0; i < 360; ++i) scene.Step();
    const long allocations = AllocationCount();
    const int64_t spawned = scene.Spawned(), scored = scene.Scored();
    for (int i = 0; i < 300; ++i) scene.Step();
    const int64_t newBalls = scene.Spawned() - spawned;
    ASSERT_GT(newBalls, 500) << "balls kept coming, fed and multiplied";
    EXPECT_GT(scene.Scored() - scored, 400) << "and scored";
    EXPECT_GT(scene.Live(), 200u);
    // Only lists that keep growing by doubling (the goals' records of scored balls never shrink)
    // allocate, a handful of times whatever the number of balls.
    const long made = AllocationCount() - allocations;
    EXPECT_LE(made, 8) << made << " allocations for " << newBalls << " new balls";
}

}  // namespace

namespace {

TEST(BallStreamTest, SteadyFramesOfManyBallsAllocateNothingButTheGoalsRecords) {
    // Counted at malloc, so Bullet's allocations count too: about 900 balls falling through gates into
    // goals, frame by frame. Nothing allocates but a goal's record of scored balls when it doubles.
    scenarios::BallStreamScenario scene(900, 4);
    const engine::PhysicsWorld& physics = *scene.engine().GetSystem<engine::PhysicsWorld>();
    scene.Step();
    const engine::PhysicsWorld::PairPools loaded = physics.PairPoolUse();
    for (int i = 0; i < 300; ++i) scene.Step();
    const int64_t scored = scene.Scored();
    long total = 0;
    int allocatingFrames = 0;
    for (int i = 0; i < 120; ++i) {
        const long before = AllocationCount();
        scene.Step();
        const long made = AllocationCount() - before;
        total += made;
        allocatingFrames += made > 0;
    }
    EXPECT_GT(scene.Live(), 700u);
    EXPECT_GT(scene.Scored() - scored, 200) << "balls kept scoring";
    // A goal makes its records of identifiers and balls as it starts; only the bits of scored
    // identifiers double as they fill. Fewer balls score in the window than before it, so each of the
    // four goals' bits doubles at most once: four allocations at most.
    EXPECT_LT(scene.Scored() - scored, scored);
    EXPECT_LE(allocatingFrames, 4) << total << " allocations";
    EXPECT_LE(total, 4);
    // Bullet's pair pools were sized for the budget as the scene loaded and never grew past it.
    const engine::PhysicsWorld::PairPools now = physics.PairPoolUse();
    EXPECT_EQ(now.manifoldCapacity, loaded.manifoldCapacity);
    EXPECT_EQ(now.algorithmCapacity, loaded.algorithmCapacity);
    EXPECT_GT(now.peakManifolds, 900) << "the pools were used";
}

}  // namespace

namespace {

// Every level of the Game scene, played by the spawners alone from PLAY: once the stream has settled, its
// frames allocate nothing but the odd doubling of a list at a new peak.
class GameLevelAllocationTest : public ::testing::TestWithParam<int> {};

TEST_P(GameLevelAllocationTest, SteadyFramesOfTheLevelAllocateNothing) {
    const int level = GetParam();
    std::unique_ptr<engine::Engine> engine = StartGameRuntime();
    auto* save = engine->GetSystem<engine::SaveFile>();
    ASSERT_NE(save, nullptr);
    save->SetInt(kit::LevelsManager::CurrentLevelIndexStoreKey, level);
    save->SetInt(kit::LevelsManager::CurrentContinuesLevelIndexStoreKey, level);
    ASSERT_NE(engine->GetSystem<engine::SceneManager>()->LoadScene("Game"), nullptr);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    };
    frames(2);
    // Gifts are built from their prefab as they come, a few times a minute: not part of the stream.
    for (game::GiftManager* gifts : engine->FindObjectsOfType<game::GiftManager>()) gifts->SetEnabled(false);
    ASSERT_NE(kit::GameManager::Instance(), nullptr);
    ASSERT_TRUE(kit::GameManager::Instance()->StartGame());
    game::BallManager* balls = game::BallManager::Instance();
    ASSERT_NE(balls, nullptr);
    frames(1500);
    const int32_t spawned = balls->SpawnedCount();
    const long before = AllocationCount();
    int allocatingFrames = 0;
    for (int i = 0; i < 300; ++i) {
        const long at = AllocationCount();
        frames(1);
        allocatingFrames += AllocationCount() > at;
    }
    EXPECT_GT(balls->SpawnedCount() - spawned, 2) << "balls kept coming";
    // The pool's balls, Bullet's pools and solver arrays, the contact sets and the goals' records were
    // made as the level loaded. What is left is lists that double as the stream reaches a new peak
    // (the engine's run lists, the renderers, Bullet's pair table and the pair algorithms of compound
    // colliders, whose blocks its allocator then keeps): a few frames, then none.
    EXPECT_LE(allocatingFrames, 8) << AllocationCount() - before << " allocations in " << allocatingFrames
                                   << " of 300 frames";
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GameLevelAllocationTest, ::testing::Range(1, 11));

}  // namespace
