/*
 * Checks one ball's life: how it enters gates, takes a force, sinks off the play plane in a
 * roll-back, and comes back from the pool. The tests place balls by hand, advance the world with
 * Step and read the result from the ball, the gate's call list or InPlay. Spawn can return a ball
 * object used before, so several tests end a life midway and then watch the next one for
 * leftovers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/physics/Collision.h"
#include "game/BallWorld.h"

namespace {

using balltest::BallWorld;
using balltest::ScriptedGate;
using engine::Vector3;
using game::Ball;

// Without gravity a spawned ball keeps its velocity or floats in place, so the tests can compare
// exact positions after many steps.
struct BallTest : BallWorld {
    BallTest() { gravity = false; }
};

TEST_F(BallTest, EnteringATriggerAsksTheGateAboveItUnlessBarredOrRefused) {
    engine::GameObject* gateObject = engine.CreateObject("Gate");
    auto* gate = gateObject->AddComponent<ScriptedGate>();
    gate->amount = 1;
    gate->spawnPoint = {0, -2, 0};
    engine::GameObject* part = engine.CreateObject("Part", &gateObject->transform());
    AddBox("Trigger", {0, 0, 0}, {2, 0.4f, 1}, true, &part->transform());

    // A step is 0.01 s, so 30 steps at speed 5 carry the ball 1.5 down, from y 1 to -0.5, clear of
    // the trigger's lower face at -0.2.
    Ball* ball = Spawn({0, 1, 0}, {0, -5, 0});
    Step(30);
    EXPECT_EQ(std::count(gate->calls.begin(), gate->calls.end(), "StartMultiply"), 1)
        << "found two levels up";

    // Refused: passes through unmultiplied and is not remembered.
    gate->calls.clear();
    gate->allow = false;
    ball->transform().SetPosition({0, 1, 0});
    ball->AddForce({0, -5, 0});
    Step(30);
    EXPECT_TRUE(gate->calls.empty());
    EXPECT_FALSE(ball->IsBarredFrom(*gate));

    // Barred: the gate is not even asked.
    gate->allow = true;
    Ball* source = Spawn({5, 5, 0});
    // This bars the ball from the gate. The gate is willing again by now, so an empty call list
    // can come only from the bar.
    ball->OnMultiplay(*gate, *source, {0, 0, 0});
    ball->transform().SetPosition({0, 1, 0});
    ball->AddForce({0, -5, 0});
    Step(30);
    EXPECT_TRUE(gate->calls.empty());
}

TEST_F(BallTest, AddForceReplacesTheVelocity) {
    Ball* ball = Spawn({0, 0, 0}, {4, 0, 0});
    Step(2);
    // The result must be (0, 1, 0); adding to the old velocity would give (4, 1, 0).
    ball->AddForce({0, 1, 0});
    EXPECT_EQ(ball->GetVelocity(), Vector3(0, 1, 0));
}

TEST_F(BallTest, ARollBackSinksAndRemovesTheBallUnlessKilled) {
    Ball* ball = Spawn({1, 2, 0});
    ball->RollBack();
    EXPECT_FALSE(ball->col->Enabled());
    Step(10);
    EXPECT_GT(ball->transform().Position().z, 0.1f) << "sinking away from the camera";
    Step(15);
    EXPECT_FALSE(ball->gameObject().ActiveSelf()) << "removed at the end";
    EXPECT_EQ(InPlay(), 0u);

    // Killed after more than 0.1 of depth: back on the plane, solid, still in play.
    Ball* deep = Spawn({1, 2, 0});
    deep->RollBack();
    Step(10);
    deep->KillRollBack();
    EXPECT_EQ(deep->transform().Position().z, 0.0f);
    EXPECT_TRUE(deep->col->Enabled());
    // 40 steps outlast the 25 in which the first ball was removed, so a removal still pending
    // would show here.
    Step(40);
    EXPECT_TRUE(deep->gameObject().ActiveSelf());
    EXPECT_EQ(InPlay(), 1u);

    // Killed early, under 0.1 deep: keeps its small offset.
    Ball* shallow = Spawn({-1, 2, 0});
    shallow->RollBack();
    Step(2);
    float z = shallow->transform().Position().z;
    ASSERT_GT(z, 0.0f);
    ASSERT_LT(z, 0.1f);
    shallow->KillRollBack();
    EXPECT_FLOAT_EQ(shallow->transform().Position().z, z);
    Step(40);
    EXPECT_EQ(InPlay(), 2u);
}

// Runs four combinations: two ways of ending a life, after one roll-back or two overlapping ones.
// Three steps after each leave the ball still sinking when its life ends.
TEST_F(BallTest, NothingOfARollBackInAnEarlierLifeReachesTheNextOne) {
    // Ways a life can end while a roll-back is still sinking the ball.
    struct Case {
        const char* name;
        std::function<void(Ball&)> end;
    } cases[] = {
        {"every ball despawned", [this](Ball&) { manager->DespawnAllBalls(); }},
        {"destroyed by the manager", [this](Ball& ball) { manager->DestroyBall(&ball); }},
    };
    for (const Case& c : cases)
        for (int rollBacks : {1, 2}) {
            Ball* ball = Spawn({0, 0, 0});
            for (int i = 0; i < rollBacks; ++i) {
                ball->RollBack();
                Step(3);
            }
            c.end(*ball);
            ASSERT_FALSE(ball->gameObject().ActiveSelf()) << c.name;
            Ball* again = Spawn({2, 3, 0});
            // The test proves nothing unless the same object returns, hence an assertion.
            ASSERT_EQ(again, ball) << c.name << ": the pool gives the same ball back";
            Step(40);
            EXPECT_TRUE(again->gameObject().ActiveSelf()) << c.name << ", rolled back " << rollBacks;
            EXPECT_EQ(again->transform().Position(), Vector3(2, 3, 0))
                << c.name << ", rolled back " << rollBacks << ": not dragged away";
            EXPECT_TRUE(again->col->Enabled()) << c.name << ", rolled back " << rollBacks;
            EXPECT_EQ(InPlay(), 1u) << c.name << ", rolled back " << rollBacks;
            // Returns the ball to the pool, so the next combination starts with none in play.
            manager->DespawnAllBalls();
        }
}

TEST_F(BallTest, ABallRolledBackTwiceByAGoalLeavesItsNextLifeAlone) {
    game::Goal* goal = AddGoal({0, -3, 0}, 100, game::Goal::GoalType::HoldBalls);
    goal->maxOnTop = 1;
    Step();
    Ball* held = Spawn({0, 0, 0});
    engine::Collision hit;
    hit.gameObject = &held->gameObject();
    goal->OnCollision(hit);
    // Two newcomers land on the held ball past maxOnTop: each rolls it away.
    goal->BallCollision(*held, *Spawn({1, 0, 0}));
    Step(5);
    goal->BallCollision(*held, *Spawn({-1, 0, 0}));
    // The first roll-back is now 22 steps old and the second 17.
    Step(17);  // the first roll-back has ended; the second is still under way
    ASSERT_FALSE(held->gameObject().ActiveSelf());
    manager->DespawnAllBalls();
    std::vector<Ball*> next;
    for (int i = 0; i < 3; ++i) next.push_back(Spawn({float(i), 4, 0}));
    ASSERT_NE(std::find(next.begin(), next.end(), held), next.end());
    Step(40);
    EXPECT_EQ(InPlay(), 3u) << "no ball of the next lives is removed";
    for (Ball* b : next) EXPECT_EQ(b->transform().Position().y, 4.0f);
}

TEST_F(BallTest, BasketBallsGetTheirBodyBackAtSetup) {
    Ball* ball = Spawn({0, 0, 0});
    ball->ScoreGoalBasket(nullptr);
    Step(15);
    EXPECT_NEAR(ball->body->transform().LocalScale().x, 1.25f, 1e-4f);
    manager->DestroyBall(ball);
    // The pool hands back the same object, so `ball` stays valid for reading the new life.
    Spawn({0, 0, 0});
    EXPECT_NEAR(ball->body->transform().LocalScale().x, 1.25f, 1e-4f) << "not a basket ball: the scale stays";
    // The flag is set before the ball goes back, because the scale is restored when it is next set
    // up.
    ball->isBasketBall = true;
    manager->DestroyBall(ball);
    Spawn({0, 0, 0});
    EXPECT_EQ(ball->body->transform().LocalScale(), Vector3(1.0f));

    // Removed while still growing: the growth does not go on in the next life.
    ball->ScoreGoalBasket(nullptr);
    // Four steps stop the growth partway; the 15 after respawning would let a surviving growth
    // finish.
    Step(4);
    manager->DestroyBall(ball);
    Spawn({0, 0, 0});
    Step(15);
    EXPECT_EQ(ball->body->transform().LocalScale(), Vector3(1.0f));
}

}  // namespace
