// A busy world allocates nothing once it has met its busiest moment, counted at malloc: new pairs take
// pooled manifolds and algorithms, and bodies leaving and re-entering the world reuse Bullet's blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace physics_test {
namespace {

TEST_F(PhysicsFixture, AStirredPileWithBallsComingBackAllocatesNothing) {
    // A bin 4 wide holding 700 balls (past the first pools of 1 024 pairs), a paddle
    // sweeping through it so pairs keep breaking and forming, and every step the lowest ball taken
    // out and put back on top, as a pool hands balls back.
    Box("Floor", {0, -0.5f, 0}, {5, 1, 1});
    Box("Left", {-2.25f, 6, 0}, {0.5f, 13, 1});
    Box("Right", {2.25f, 6, 0}, {0.5f, 13, 1});
    GameObject* paddle = engine.CreateObject("Paddle");
    paddle->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* blade = paddle->AddComponent<BoxCollider>();
    blade->size = {0.3f, 2.0f, 1.0f};
    blade->Refresh();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 700; ++i)
        balls.push_back(Ball("Ball", {-1.8f + 0.32f * (i % 12), 0.2f + 0.32f * (i / 12), 0}));

    int step = 0;
    auto frame = [&] {
        float t = static_cast<float>(step++) * engine.time().FixedDeltaTime();
        paddle->transform().SetPosition({1.5f * std::sin(t * 3.0f), 1.0f, 0});
        GameObject* lowest = balls[0];
        for (GameObject* b : balls)
            if (b->transform().Position().y < lowest->transform().Position().y) lowest = b;
        lowest->SetActive(false);
        lowest->transform().SetPosition({-1.8f + 0.32f * static_cast<float>(step % 12), 12.0f, 0});
        lowest->SetActive(true);
        engine.Step(engine.time().FixedDeltaTime());
    };
    for (int i = 0; i < 200; ++i) frame();
    const long before = AllocationCount();
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(AllocationCount() - before, 0);
}

}  // namespace
}  // namespace physics_test
