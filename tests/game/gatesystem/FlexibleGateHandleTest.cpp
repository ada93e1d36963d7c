/*
 * Drives the two handles of a flexible gate with injected finger input and checks where they end
 * up. The fixture finds a screen point for each world point, steps the world so that the finger is
 * up to date, then calls the handle's StartDrag, UpdateDrag or CompleteDrag itself. Grab must come
 * before MoveTo and Release, which act on the handle it stored. The tests cover the length limits,
 * obstacles, a locked axis, the jerk of the opposite handle and the turning of both.
 */
#include <gtest/gtest.h>

#include "game/BallWorld.h"

namespace {

using balltest::BallWorld;
using engine::Vector3;
using game::FlexibleGate;
using game::FlexibleGateHandle;

struct FlexibleGateHandleTest : BallWorld {
    FlexibleGateHandleTest() {
        // A start length of 2 about the origin puts the left handle at (-1, 0) and the right one
        // at (1, 0). The numbers in the tests build on this.
        gate = AddFlexibleGate({0, 0, 0}, 2.0f);
        right = gate->rightHandle;
        left = gate->leftHandle;
    }
    /// A finger goes down at a world point and grabs `handle`.
    void Grab(FlexibleGateHandle& handle, const Vector3& at) {
        input->InjectFingerDown(0, ScreenOf(at));
        Step();
        handle.StartDrag(*input->GetFinger(0), *camera);
        held = &handle;
    }
    /// The finger moves to a world point; the held handle follows for a frame.
    void MoveTo(const Vector3& at) {
        input->InjectFingerMove(0, ScreenOf(at));
        Step();
        held->UpdateDrag(*input->GetFinger(0), *camera);
    }
    void Release() {
        engine::Finger* f = input->GetFinger(0);
        // The handle lets go while the finger is still down, and the finger's position is read
        // before the step that lifts it.
        held->CompleteDrag(*f, *camera);
        input->InjectFingerUp(0, f->ScreenPosition());
        Step();
    }
    float Distance() const {
        return glm::length(right->transform().Position() - left->transform().Position());
    }
    bool Near(const Vector3& a, const Vector3& b, float eps = 2e-3f) const {
        return glm::length(a - b) < eps;
    }

    FlexibleGate* gate = nullptr;
    FlexibleGateHandle* right = nullptr;
    FlexibleGateHandle* left = nullptr;
    FlexibleGateHandle* held = nullptr;
};

TEST_F(FlexibleGateHandleTest, AHeldHandleFollowsTheFingerShowsItsOutlineAndHoldsTheGate) {
    int moved = 0;
    // The wrong handle would add 100, so a total of 1 proves both a single call and the right
    // argument.
    gate->OnHandleMoved.Add([&](FlexibleGateHandle* h) { moved += h == right ? 1 : 100; });
    Grab(*right, {1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(right->outline->IsShown());
    EXPECT_TRUE(gate->IsDragging());
    MoveTo({1.5f, 0.5f, 0.0f});
    EXPECT_TRUE(Near(right->transform().Position(), {1.5f, 0.5f, 0.0f}));
    EXPECT_NEAR(gate->CurrentLength(), Distance(), 1e-4f) << "the gate follows at once";
    EXPECT_EQ(moved, 0);
    Release();
    EXPECT_FALSE(right->outline->IsShown());
    EXPECT_FALSE(gate->IsDragging());
    EXPECT_EQ(moved, 1) << "told once, with the handle";
}

TEST_F(FlexibleGateHandleTest, PullingPastTheMaximumPinsTheHandleAndJerksTheOtherOncePerStretch) {
    Grab(*right, {1.0f, 0.0f, 0.0f});
    MoveTo({4.0f, 1.0f, 0.0f});  // 5.1 from the left handle at (-1, 0)
    const Vector3 o = left->transform().Position();
    // The finger is out of reach, so the handle stops 3 units from the left one in the finger's
    // direction: (-1, 0) + 3 * (5, 1) / 5.1, about (1.94, 0.59).
    const Vector3 toFinger = glm::normalize(Vector3(4.0f, 1.0f, 0.0f) - o);
    EXPECT_NEAR(Distance(), gate->MaxLength(), 1e-3f);
    EXPECT_TRUE(Near(right->transform().Position(), o + toFinger * gate->MaxLength()))
        << "on the line to the finger";
    EXPECT_TRUE(left->IsShakePlaying()) << "the other handle jerks";
    EXPECT_EQ(gate->CurrentValue(), 2);
    Step(30);  // the jerk is over
    ASSERT_FALSE(left->IsShakePlaying());
    MoveTo({4.5f, 1.0f, 0.0f});
    EXPECT_FALSE(left->IsShakePlaying()) << "still beyond the limit: no second jerk";
    // Coming back within the limit is what allows another jerk. The finger is 2.06 from the left
    // handle here and 5 from it after the next move.
    MoveTo({1.0f, 0.5f, 0.0f});  // back inside
    MoveTo({4.0f, 0.0f, 0.0f});  // and out again
    EXPECT_TRUE(left->IsShakePlaying()) << "a new stretch jerks again";
}

TEST_F(FlexibleGateHandleTest, PushingTheHandlesTogetherStopsAtTheMinimum) {
    Grab(*right, {1.0f, 0.0f, 0.0f});
    // The finger is only 0.2 from the left handle, so the right one is held at the minimum length
    // of 1, where the multiplier is at its highest.
    MoveTo({-0.8f, 0.0f, 0.0f});
    EXPECT_NEAR(Distance(), gate->MinLength(), 1e-3f);
    EXPECT_EQ(gate->CurrentValue(), 6);
}

TEST_F(FlexibleGateHandleTest, AnObstacleOnTheHitLayerStopsTheHandleUnlessTheGateIgnoresIt) {
    right->hitLayer = engine::LayerMask::Of({3});
    engine::GameObject* wall = AddBox("Wall", {1.5f, 0, 0}, {0.2f, 3, 1});
    wall->SetLayer(3);
    Grab(*right, {1.0f, 0.0f, 0.0f});
    // The target is 2.9 from the left handle, inside the limit of 3, so only the wall can stop the
    // move. Its near face is at 1.5 - 0.2 / 2 = 1.4.
    MoveTo({1.9f, 0.0f, 0.0f});
    EXPECT_NEAR(right->transform().Position().x, 1.4f, 2e-3f)
        << "stopped at the wall's face, from the other handle";

    Release();
    // The handle was left at the wall and goes back to its start, so that the drag begins as
    // before and only the ignore list differs.
    right->transform().SetPosition({1.0f, 0, 0});
    gate->collidersToIgnore.push_back(wall->GetComponent<engine::Collider>());
    Grab(*right, {1.0f, 0.0f, 0.0f});
    MoveTo({1.9f, 0.0f, 0.0f});
    EXPECT_NEAR(right->transform().Position().x, 1.9f, 2e-3f) << "an ignored obstacle does not stop it";

    // An obstacle on another layer does not count either.
    Release();
    // The ignore list is emptied so that the change of layer alone explains why the handle gets
    // through.
    gate->collidersToIgnore.clear();
    wall->SetLayer(4);
    right->transform().SetPosition({1.0f, 0, 0});
    Grab(*right, {1.0f, 0.0f, 0.0f});
    MoveTo({1.9f, 0.0f, 0.0f});
    EXPECT_NEAR(right->transform().Position().x, 1.9f, 2e-3f);
}

TEST_F(FlexibleGateHandleTest, AClampedAxisFollowsOnlyTheFingersSidewaysMovement) {
    gate->clampAxis = {1.0f, 0.0f};
    // A depth of 0.25, away from the finger's plane at 0, shows that the drag keeps the handle's
    // own z and does not take the finger's.
    right->transform().SetPosition({1.0f, 0.0f, 0.25f});
    Grab(*right, {1.0f, 0.0f, 0.0f});
    MoveTo({1.6f, 0.9f, 0.0f});
    EXPECT_TRUE(Near(right->transform().Position(), {1.6f, 0.0f, 0.25f})) << "no vertical move, depth kept";
}

TEST_F(FlexibleGateHandleTest, AJerkAskedForWhileOnePlaysIsDropped) {
    left->ShakeBody();
    ASSERT_TRUE(left->IsShakePlaying());
    Step(10);
    const Vector3 mid = left->body->transform().LocalPosition();
    left->ShakeBody();  // dropped: the running punch goes on as it was
    Step(1);
    EXPECT_NE(left->body->transform().LocalPosition(), Vector3(0.0f));
    (void)mid;
    // This brings the time to 0.26 s after the first call and 0.16 s after the dropped one. The
    // punch has ended and the body is back at its rest position.
    Step(15);
    EXPECT_FALSE(left->IsShakePlaying());
    EXPECT_TRUE(Near(left->body->transform().LocalPosition(), Vector3(0.0f), 1e-5f)) << "ends where it began";
    // The jerk points at the other handle.
    left->ShakeBody();
    Step(1);
    // The right handle lies towards positive x from the left one, so the jerk has to start that
    // way.
    EXPECT_GT(left->body->transform().LocalPosition().x, 0.0f);
}

TEST_F(FlexibleGateHandleTest, HandlesTurnToFaceEachOtherWhenAsked) {
    gate->updateRotation = true;
    Grab(*right, {1.0f, 0.0f, 0.0f});
    MoveTo({1.0f, 1.0f, 0.0f});
    // With the handles at (1, 1) and (-1, 0), d is about (-0.89, -0.45). Each handle's right axis
    // points at the other, so the two axes are opposite.
    const Vector3 d = glm::normalize(left->transform().Position() - right->transform().Position());
    EXPECT_TRUE(Near(right->transform().Right(), d, 1e-4f));
    EXPECT_TRUE(Near(left->transform().Right(), -d, 1e-4f));
}

}  // namespace
