// The real course (the Game scene's first level) under a pile of thousands of balls: none may leave it
// while its goal is alive, neither through the side walls or the ceiling nor through the goal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/ballsystem/Ball.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Goal.h"
#include "tests/game/ContentSceneTest.h"

namespace {

using engine::Vector3;

// With the goal's rim overflow on, the top of the pile slides against the walls; with it off, the
// pile grows to the whole ball budget and presses on the goal with all its weight.
class CourseContainmentTest : public gametest::ContentSceneTest,
                              public ::testing::WithParamInterface<bool> {};

TEST_P(CourseContainmentTest, AHugePileStaysBetweenTheWallsUnderTheCeilingAndOnTheLiveGoal) {
    const bool overflow = GetParam();
    ASSERT_NO_FATAL_FAILURE(LoadContentScene("Game"));
    auto* balls = Find<game::BallManager>();
    auto* goal = Find<game::Goal>();
    ASSERT_TRUE(balls && goal);
    // A goal that never fills, so the pile keeps pressing on it.
    goal->maxHealth = 1000000;
    goal->SetCurrentHealth(goal->maxHealth);
    if (!overflow) goal->overflowHeight = 100.0f;
    const float goalY = goal->transform().Position().y;

    // The level's walls stand at x = ±3.15 (inner faces at ±3), its ceiling at y = 5.4 and its goal's
    // tube runs from its ends 0.5 above the goal to its middle; a ball past any of them has left.
    int outside = 0, below = 0, above = 0;
    std::string first;
    size_t peak = 0;
    for (int frame = 0; frame < 60 * 14; ++frame) {
        // Rows of balls dropped at the top, faster than the goal takes them (none come at the budget).
        if (balls->AllBalls().size() < 2400 && frame % 4 == 0)
            for (int i = 0; i < 20; ++i)
                if (game::Ball* b = balls->SpawnBall({-2.6f + 0.27f * static_cast<float>(i), 4.6f, 0.0f}, {}))
                    b->AddForce({0, -5, 0});
        Frames(1);
        peak = std::max(peak, balls->AllBalls().size());
        for (game::Ball* b : balls->AllBalls()) {
            Vector3 p = b->transform().Position();
            // Balls the goal rolls away sink off the plane with their collider off: they are leaving.
            if (!b->col->Enabled() || std::fabs(p.z) > 0.01f) continue;
            int* count = std::fabs(p.x) > 3.3f ? &outside
                         : p.y < goalY - 0.6f  ? &below
                         : p.y > 5.55f         ? &above
                                               : nullptr;
            if (!count) continue;
            if (first.empty())
                first = "ball " + std::to_string(b->BallID()) + " at (" + std::to_string(p.x) + ", " +
                        std::to_string(p.y) + ") after " + std::to_string(frame) + " frames";
            ++*count;
            balls->DestroyBall(b);
            break;  // the list changed
        }
    }
    // The scene's ball budget bounds the pile: the course holds a full one.
    if (!overflow) {
        EXPECT_EQ(peak, static_cast<size_t>(balls->ballBudget)) << "the course was full";
    }
    EXPECT_TRUE(goal->IsAlive());
    EXPECT_EQ(outside, 0) << first;
    EXPECT_EQ(below, 0) << first;
    EXPECT_EQ(above, 0) << first;
}

INSTANTIATE_TEST_SUITE_P(RimOverflow, CourseContainmentTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "On" : "Off"; });

}  // namespace
