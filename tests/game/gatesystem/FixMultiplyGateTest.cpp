/*
 * Checks gates with a fixed multiplier: how many balls come out, when, where and how fast. A ball
 * is multiplied either by falling through the gate's trigger or by a direct MultiplayBall call
 * from the test. The ball itself is relaunched at once, and the added ones, one fewer than the
 * amount, follow at intervals in later steps. The tests therefore step on before they count with
 * InPlay, and clear the balls between cases that share a world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/BallWorld.h"

namespace {

using balltest::BallWorld;
using engine::Vector3;
using game::Ball;

using FixMultiplyGateTest = BallWorld;

TEST_F(FixMultiplyGateTest, OneBallThroughAnX3GateBecomesThreeAndNoneMultipliesThereAgain) {
    game::FixMultiplyGate* gate = AddFixedGate({0, 0, 0}, 3);
    EXPECT_EQ(gate->amountText->text, "X3");
    AddBox("Floor", {0, -4, 0}, {8, 0.2f, 1});
    Spawn({0, 2, 0});
    const double start = Now();
    std::vector<double> released;
    size_t seen = 1;
    StepUntil(
        [&] {
            // The predicate keeps returning false, so the run lasts the full 3 seconds and a
            // repeated multiplication would show in the count. Two balls appearing in the same
            // step would leave a single entry and fail the size check.
            if (InPlay() > seen) {
                seen = InPlay();
                released.push_back(Now());
            }
            return false;
        },
        3.0f);
    ASSERT_EQ(InPlay(), 3u);
    ASSERT_EQ(released.size(), 2u);
    EXPECT_NEAR(released[1] - released[0], 0.15, 0.011) << "new balls 0.15 s apart";
    EXPECT_GT(released[0], start);
    for (Ball* b : manager->AllBalls())
        EXPECT_LT(b->transform().Position().y, -3.0f) << "all fell out onto the floor";
}

TEST_F(FixMultiplyGateTest, ExitPointAndVelocityFollowTheTwoSwitches) {
    struct Case {
        bool spawnFromCenter, adjustVelocity;
        Vector3 point, velocity;
    } cases[] = {
        // Where the entering ball was, with its velocity.
        {false, false, {0.7f, 2, 0}, {0.5f, -2, 0}},
        // At the exit point, with the entering ball's velocity.
        {true, false, {0, 1.5f, 0}, {0.5f, -2, 0}},
        // Where the ball was, along the exit's up at spawnForce.
        {false, true, {0.7f, 2, 0}, {0, -5, 0}},
        {true, true, {0, 1.5f, 0}, {0, -5, 0}},
    };
    gravity = false;
    game::FixMultiplyGate* gate = AddFixedGate({0, 2, 0}, 2);
    for (const Case& c : cases) {
        // Clearing first puts the case's own ball at index 0, so AllBalls()[1] below is the added
        // one. With gravity off, its velocity can still be compared after 15 steps.
        manager->DespawnAllBalls();
        gate->spawnFromCenter = c.spawnFromCenter;
        gate->adjustVelocity = c.adjustVelocity;
        Ball* ball = Spawn({0.7f, 2, 0}, {0.5f, -2, 0});
        manager->MultiplayBall(*ball, *gate);
        EXPECT_TRUE(glm::length(ball->transform().Position() - c.point) < 1e-4f)
            << c.spawnFromCenter << c.adjustVelocity;
        EXPECT_TRUE(glm::length(ball->GetVelocity() - c.velocity) < 1e-4f)
            << c.spawnFromCenter << c.adjustVelocity;
        Step(15);
        ASSERT_EQ(InPlay(), 2u);
        EXPECT_TRUE(glm::length(manager->AllBalls()[1]->GetVelocity() - c.velocity) < 1e-3f)
            << "the new ball leaves the same way";
    }
    EXPECT_TRUE(glm::length(gate->VelocityDirection() - Vector3(0, -1, 0)) < 1e-5f);
}

TEST_F(FixMultiplyGateTest, TheLabelPunchesOnceAtATimeAndAnAmountOfOneStillRelaunches) {
    gravity = false;
    game::FixMultiplyGate* gate = AddFixedGate({0, 0, 0}, 1);
    gate->spawnFromCenter = true;
    Ball* ball = Spawn({1, 0.1f, 0}, {0, -1, 0});
    manager->MultiplayBall(*ball, *gate);
    EXPECT_TRUE(gate->IsAnimating());
    EXPECT_TRUE(glm::length(ball->transform().Position() - Vector3(0, -0.5f, 0)) < 1e-4f);
    Step(5);
    EXPECT_NE(gate->amountText->transform().LocalScale(), Vector3(1.0f)) << "punching";
    // A restart would be only 16 steps old at the check below, 0.16 s, and could still be running;
    // the first punch is 21 steps old by then and over.
    gate->OnMultiplay();  // while it runs: not restarted
    Step(16);             // 0.21 s after the first punch began
    EXPECT_FALSE(gate->IsAnimating());
    EXPECT_EQ(gate->amountText->transform().LocalScale(), Vector3(1.0f));
    Step(30);
    EXPECT_EQ(InPlay(), 1u) << "an amount of one adds no ball";
}

TEST_F(FixMultiplyGateTest, FastBallsDoNotSkipTheTriggerOrTheFloor) {
    AddFixedGate({0, 0, 0}, 2);
    AddBox("Floor", {0, -3, 0}, {8, 0.1f, 1});
    // 25 units a second: 0.25 per physics step, about the trigger's thickness.
    Spawn({0, 1.5f, 0}, {0, -25, 0});
    Step(150);
    ASSERT_EQ(InPlay(), 2u) << "the gate saw the ball";
    for (Ball* b : manager->AllBalls())
        EXPECT_GT(b->transform().Position().y, -3.2f) << "and the floor stopped it";
}

}  // namespace

TEST_F(FixMultiplyGateTest, BallsFarFasterThanTheTriggerIsThickStillMultiply) {
    // At 100 steps a second these cover 0.8 to 2 units a step; the trigger and a ball overlap over
    // 0.7 units of a straight fall, so the crossing happens between two steps.
    struct Case {
        Vector3 velocity;
        const char* what;
    } cases[] = {{{0, -80, 0}, "80 down"}, {{0, -200, 0}, "200 down"}, {{60, -190, 0}, "200 on a slant"}};
    for (const Case& c : cases) {
        game::FixMultiplyGate* gate = AddFixedGate({0, 0, 0}, 3);
        engine::GameObject* floor = AddBox("Floor", {0, -4, 0}, {20, 0.2f, 1});
        // The slanted ball takes 2.5 / 190 = 0.013 s to reach the gate's height and drifts 60 *
        // 0.013 = 0.8 meanwhile, so from x = -0.5 it crosses near x = 0.3, still within the gate.
        Spawn({-0.5f, 2.5f, 0}, c.velocity);
        // 60 steps are 0.6 s, enough for two added balls that come 0.15 s apart.
        Step(60);
        EXPECT_EQ(InPlay(), 3u) << c.what;
        manager->DespawnAllBalls();
        engine.Destroy(&gate->gameObject());
        engine.Destroy(floor);
        Step(1);
    }
}
