// A solid slab along a line: which side the solid is on and where balls rest on it, a ball pressed
// deep into it coming back out of its top, a moved line taken in place, and a line it cannot build.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/SlabCollider.h"
#include "support/AllocationCounter.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using namespace physics_test;

struct SlabColliderTest : PhysicsFixture {
    // 0.1 above the line and 1 below it (on the right-hand side as the line runs).
    SlabCollider* Slab(std::vector<Vector3> points) {
        GameObject* g = engine.CreateObject("Slab");
        auto* slab = g->AddComponent<SlabCollider>();
        slab->top = 0.1f;
        slab->thickness = 1.0f;
        slab->points = std::move(points);
        slab->Refresh();
        return slab;
    }
};

TEST_F(SlabColliderTest, TheSolidLiesRightOfTheLineAndBallsRestOnItsTopFace) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        float restY;  // of a ball of radius 0.15 dropped at x = 0
    } cases[] = {
        {"running +x: below the line", {{-2, 0, 0}, {2, 0, 0}}, 0.1f + 0.15f},
        {"running -x: above the line", {{2, 0, 0}, {-2, 0, 0}}, 1.0f + 0.15f},
        // In the valley the ball is 0.25 from both slopes: y = 0.25 / cos(atan(0.5)).
        {"a V, each segment turned", {{-2, 1, 0}, {0, 0, 0}, {2, 1, 0}}, 0.25f * std::sqrt(1.25f)},
    };
    for (const Case& c : cases) {
        Engine& e = engine;
        SlabCollider* slab = Slab(c.points);
        GameObject* ball = Ball("Ball", {0, 2.5f, 0});
        Run(2.0f);
        EXPECT_NEAR(ball->transform().Position().y, c.restY, 0.01f) << c.what;
        e.Destroy(ball);
        e.Destroy(&slab->gameObject());
        Run(0.02f);
    }
}

TEST_F(SlabColliderTest, ABallPressedDeepIntoTheSlabIsPushedBackOutOfItsTop) {
    // A triangle skin pushes a ball whose centre has passed it out the far side; the solid pushes it
    // back up until its centre is half the slab's height deep.
    Slab({{-2, 0, 0}, {2, 0, 0}});
    GameObject* ball = Ball("Ball", {0.0f, -0.3f, 0});  // centre 0.4 under the top face
    Run(1.0f);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.01f);
}

TEST_F(SlabColliderTest, AMovedLineIsTakenInPlaceAndCarriesWhatRestsOnIt) {
    SlabCollider* slab = Slab({{-2, 1, 0}, {0, 0, 0}, {2, 1, 0}});
    GameObject* ball = Ball("Ball", {0, 1.0f, 0});
    Run(1.0f);
    // The middle sinks step by step, as a filling goal's does.
    for (int i = 1; i <= 10; ++i) {
        slab->points[1].y = -0.05f * static_cast<float>(i);
        long allocations = AllocationCount();
        slab->Refresh();
        EXPECT_EQ(AllocationCount(), allocations) << "a refit allocates nothing";
        Run(0.1f);
    }
    Run(0.5f);
    // The slopes steepen to 0.75: the valley's ball sits 0.25 / cos(atan(0.75)) above the new middle.
    EXPECT_NEAR(ball->transform().Position().y, -0.5f + 0.25f * 1.25f, 0.01f);
}

TEST_F(SlabColliderTest, ALineWithoutASegmentIsReportedAndTakesNoPart) {
    LogCapture log;
    Slab({});
    EXPECT_TRUE(log.Lines().empty()) << "a line not handed over yet is no mistake";
    Slab({{1, 0, 0}, {1, 0, 0}});
    GameObject* ball = Ball("Ball", {1.0f, 0.5f, 0});
    Run(0.5f);
    EXPECT_TRUE(log.Contains("SlabCollider on 'Slab'"));
    EXPECT_TRUE(log.Contains("no segment"));
    EXPECT_LT(ball->transform().Position().y, -0.5f) << "nothing to land on";
}

}  // namespace
