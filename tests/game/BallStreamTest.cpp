// The ball stream the benchmark times, checked for what it must not do in steady play: allocate.
#include <gtest/gtest.h>

#include "game/ballsystem/BallManager.h"
#include "support/AllocationCounter.h"
#include "support/BallStreamScenario.h"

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
    // Each of the four goals keeps three records (identifiers, their bits, the balls) that double as
    // they fill. Fewer balls score in the window than before it, so no record can double twice: at
    // most one allocation per record, twelve in all.
    EXPECT_LT(scene.Scored() - scored, scored);
    EXPECT_LE(allocatingFrames, 12) << total << " allocations";
    EXPECT_LE(total, 12);
}

}  // namespace
