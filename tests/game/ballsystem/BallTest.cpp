/*
 * Drives single balls through a world without gravity and checks how they meet a gate's trigger,
 * take a new velocity, roll back off the play plane and start a new life. Each test spawns a ball,
 * sets it going, advances a fixed number of steps and then reads its transform, collider or the
 * number in play. A despawned ball comes back as the same object at the next spawn, so two of the
 * tests look at what may cross from one life to the next.
 */
#include <gtest/gtest.h>

#include "game/BallWorld.h"

namespace {

using balltest::BallWorld;
using balltest::ScriptedGate;
using engine::Vector3;
using game::Ball;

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

    // At 5 units a second and 0.01 s a step, 30 steps carry the ball 1.5 down, from y = 1 to -0.5,
    // clear through a trigger that spans -0.2 to 0.2.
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
    // Recording a multiply by hand bars the ball from this gate. As allow is true again, an empty
    // call list can then only come from the bar.
    ball->OnMultiplay(*gate, *source, {0, 0, 0});
    ball->transform().SetPosition({0, 1, 0});
    ball->AddForce({0, -5, 0});
    Step(30);
    EXPECT_TRUE(gate->calls.empty());
}

TEST_F(BallTest, AddForceReplacesTheVelocity) {
    Ball* ball = Spawn({0, 0, 0}, {4, 0, 0});
    Step(2);
    ball->AddForce({0, 1, 0});
    EXPECT_EQ(ball->GetVelocity(), Vector3(0, 1, 0));
}

TEST_F(BallTest, ARollBackSinksAndRemovesTheBallUnlessKilled) {
    Ball* ball = Spawn({1, 2, 0});
    ball->RollBack();
    EXPECT_FALSE(ball->col->Enabled());
    Step(10);
    EXPECT_GT(ball->transform().Position().z, 0.1f) << "sinking away from the camera";
    // With the 10 steps before, this makes 0.25 s, by which time the roll back has run out.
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

TEST_F(BallTest, ARollBackFromAnEarlierLifeDoesNotRemoveTheNextOne) {
    Ball* ball = Spawn({0, 0, 0});
    ball->RollBack();
    Step(5);
    manager->DespawnAllBalls();
    Ball* again = Spawn({0, 0, 0});
    // The test means something only if the same object is reused, as a leftover roll back could
    // not touch another ball.
    ASSERT_EQ(again, ball);
    // 40 steps outlast a whole roll back, so one that survived the despawn would have removed the
    // ball by now.
    Step(40);
    EXPECT_TRUE(again->gameObject().ActiveSelf());
    EXPECT_EQ(InPlay(), 1u);
}

TEST_F(BallTest, BasketBallsGetTheirBodyBackAtSetup) {
    Ball* ball = Spawn({0, 0, 0});
    ball->ScoreGoalBasket(nullptr);
    Step(15);
    EXPECT_NEAR(ball->body->transform().LocalScale().x, 1.25f, 1e-4f);
    manager->DestroyBall(ball);
    Spawn({0, 0, 0});
    EXPECT_NEAR(ball->body->transform().LocalScale().x, 1.25f, 1e-4f) << "not a basket ball: the scale stays";
    // The flag must be set before the next Spawn, because setup is where it is read and the scale
    // goes from 1.25 back to 1.
    ball->isBasketBall = true;
    manager->DestroyBall(ball);
    Spawn({0, 0, 0});
    EXPECT_EQ(ball->body->transform().LocalScale(), Vector3(1.0f));
}

}  // namespace
