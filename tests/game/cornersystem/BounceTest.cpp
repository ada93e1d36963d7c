/*
 * Tests bouncers, which throw a striking ball along a set direction at a multiple of its speed,
 * and the finger control that turns corners and slides walls. Some tests hand Bounce a collision
 * record built by hand, which gives exact speeds; others drop a ball through physics, where
 * glancing off the box changes the speed first. The recoil and the quarter turn play out over
 * later steps, and while one runs a second of its kind does not start, so the tests step past an
 * animation before they look for a fresh one.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "game/BallWorld.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/cornersystem/BounceCornerArea.h"
#include "game/creatives/BounceWall.h"
#include "game/player/PlayerController.h"

namespace {

using balltest::BallWorld;
using engine::Vector3;

struct BounceTest : BallWorld {
    static constexpr int kClickLayer = 11, kDragLayer = 12;

    BounceTest() {
        controller = engine.CreateObject("Player")->AddComponent<game::PlayerController>();
        controller->clickLayer = engine::LayerMask::Of({kClickLayer});
        controller->dragLayer = engine::LayerMask::Of({kDragLayer});
    }

    /// A bouncer as the content builds it: a solid box carrying the area, tilted 45 degrees so a falling
    /// ball glances off it (the throw keeps the speed the ball has after the contact), a body that
    /// recoils and a direction child turned so its up axis points along `throwDirection`.
    template <class T>
    T* AddBouncer(const Vector3& at, int layer, const Vector3& throwDirection, bool withArea = true) {
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Bouncer");
        g->SetLayer(layer);
        g->transform().SetPosition(at);
        g->transform().SetEulerAngles({0.0f, 0.0f, 45.0f});
        auto* bouncer = g->AddComponent<T>();
        auto* box = g->AddComponent<engine::BoxCollider>();
        box->size = {1.0f, 0.3f, 1.0f};
        if (withArea) g->AddComponent<game::BounceCornerArea>();
        bouncer->body = engine.CreateObject("Body", &g->transform());
        bouncer->direction = engine.CreateObject("Direction", &g->transform());
        // Set after parenting, and as a world direction: the corner test reads Direction() back as
        // (1, 0, 0) in spite of the parent's 45 degree tilt.
        bouncer->direction->transform().SetUp(throwDirection);
        engine.EndBuild();
        return bouncer;
    }
    void Tap(const Vector3& at) {
        // Press and release fall in separate steps, so the controller gets a frame with the finger
        // down.
        input->InjectFingerDown(0, ScreenOf(at));
        Step();
        input->InjectFingerUp(0, ScreenOf(at));
        Step();
    }
    /// Drops a ball from 1.5 above `at` and returns its velocity when it first moves along `direction`
    /// (the frame it is thrown), or zero when it never does.
    Vector3 DropOn(const Vector3& at, const Vector3& direction, game::Ball** out = nullptr) {
        game::Ball* ball = Spawn(at + Vector3(0.0f, 1.5f, 0.0f));
        if (out) *out = ball;
        Vector3 thrown(0.0f);
        StepUntil(
            [&] {
                const Vector3 v = ball->GetVelocity();
                // The length is tested first, because normalizing a resting ball's zero velocity
                // gives no usable direction. A dot product of 0.999 allows about 2.6 degrees off
                // `direction`. An accepted velocity is longer than 1, which leaves zero free to
                // stand for "not thrown".
                if (glm::length(v) > 1.0f && glm::dot(glm::normalize(v), direction) > 0.999f) thrown = v;
                return thrown != Vector3(0.0f);
            },
            1.5f);
        return thrown;
    }
    game::PlayerController* controller = nullptr;
};

TEST_F(BounceTest, AStruckBouncerThrowsTheBallAlongItsDirectionAtTwiceItsSpeed) {
    auto* corner = AddBouncer<game::BounceCorner>({0, 0, 0}, kClickLayer, {1, 0, 0});
    // The throw itself, on a collision record: the direction replaces the travel, the speed doubles.
    game::Ball* ball = Spawn({5, 5, 0}, {3, -4, 0});
    // The ball sits at (5, 5), clear of the bouncer, so only the record acts on it. It arrives at
    // speed 5, from 3 and 4, and leaves at 2 * 5 = 10 along +x; the contact normal leaves no trace
    // in the result.
    engine::Collision hit;
    hit.gameObject = &ball->gameObject();
    hit.rigidbody = ball->rb;
    hit.contacts.push_back({});
    hit.contacts[0].normal = {0, -1, 0};
    corner->Bounce(hit);
    EXPECT_NEAR(glm::length(ball->GetVelocity() - Vector3(10, 0, 0)), 0.0f, 1e-4f);
    EXPECT_TRUE(corner->IsAnimatingBounce());
    manager->DestroyBall(ball);
    Step(40);
    EXPECT_FALSE(corner->IsAnimatingBounce()) << "the recoil lasts 0.25 s";
    EXPECT_LT(glm::length(corner->body->transform().LocalPosition()), 1e-4f) << "and ends where it began";

    // Through physics: a falling ball leaves along the direction, faster than it came.
    const Vector3 v = DropOn({0, 0, 0}, {1, 0, 0});
    ASSERT_NE(v, Vector3(0.0f)) << "never thrown";
    EXPECT_GT(v.x, 4.0f) << "twice the speed it keeps after glancing off (about 2.4)";
}

TEST_F(BounceTest, AThrowSpeedsABallUpOnlyToTheBouncersLimit) {
    auto* corner = AddBouncer<game::BounceCorner>({0, 0, 0}, kClickLayer, {1, 0, 0});
    struct Case {
        float amount, arriving, thrown;
        const char* what;
    } cases[] = {
        {2.0f, 5.0f, 10.0f, "doubled below the limit"},
        {2.0f, 10.0f, 12.0f, "doubling stops at the limit (12)"},
        {2.0f, 20.0f, 20.0f, "a ball already faster keeps its speed"},
        {0.5f, 20.0f, 10.0f, "a factor below 1 slows as it says"},
    };
    // The results fit the smaller of amount * arriving and the larger of 12 and arriving. The
    // third case gives min(40, max(12, 20)) = 20, so the limit does not brake a ball that came in
    // faster; the fourth gives min(10, 20) = 10.
    for (const Case& c : cases) {
        corner->bounceAmount = c.amount;
        game::Ball* ball = Spawn({5, 5, 0}, {0, -c.arriving, 0});
        engine::Collision hit;
        hit.gameObject = &ball->gameObject();
        hit.rigidbody = ball->rb;
        hit.contacts.push_back({});
        corner->Bounce(hit);
        EXPECT_NEAR(ball->GetVelocity().x, c.thrown, 1e-4f) << c.what;
        manager->DestroyBall(ball);
    }

    // The same ball struck again and again (caught between bouncers) stops gaining at the limit.
    corner->bounceAmount = 2.0f;
    game::Ball* ball = Spawn({5, 5, 0}, {0, -3, 0});
    engine::Collision hit;
    hit.gameObject = &ball->gameObject();
    hit.rigidbody = ball->rb;
    hit.contacts.push_back({});
    // The speed goes 3, 6, 12 and then holds for the other six strikes. No step runs between them,
    // so gravity does not enter.
    for (int strike = 0; strike < 8; ++strike) corner->Bounce(hit);
    EXPECT_NEAR(glm::length(ball->GetVelocity()), 12.0f, 1e-4f);
}

TEST_F(BounceTest, EveryStrikeThrowsButOnlyOneRecoilPlaysAtATime) {
    auto* wall = AddBouncer<game::BounceWall>({0, 0, 0}, kDragLayer, {0, 1, 0});
    wall->bounceAmount = 1.0f;
    game::Ball* ball = Spawn({3, 3, 0});
    engine::Collision hit;
    hit.gameObject = &ball->gameObject();
    hit.rigidbody = ball->rb;
    int recoils = 0;
    for (int i = 0; i < 3; ++i) {
        // AddForce has to replace the velocity here, not add to it: in the second pass the ball is
        // still rising from the first throw, yet it must come in at 3 to leave at 3. With a factor
        // of 1 the speed out equals the speed in.
        ball->AddForce({0, -2.0f - static_cast<float>(i), 0});
        const bool before = wall->IsAnimatingBounce();
        wall->Bounce(hit);
        // Counts a start, seen as the flag going from false to true across one Bounce. The three
        // passes take 15 steps, 0.15 s, so the first recoil is still running at the end and is the
        // one active tween checked below.
        recoils += !before && wall->IsAnimatingBounce();
        EXPECT_NEAR(ball->GetVelocity().y, 2.0f + static_cast<float>(i), 1e-4f) << "thrown every time";
        Step(5);
    }
    EXPECT_EQ(recoils, 1);
    EXPECT_EQ(engine.GetSystem<engine::TweenEngine>()->ActiveCount(), 1u) << "no second punch on the body";
}

TEST_F(BounceTest, OnlyBallsStrikingAnAreaAreThrown) {
    AddBouncer<game::BounceCorner>({-2, 0, 0}, kClickLayer, {1, 0, 0}, false);
    EXPECT_EQ(DropOn({-2, 0, 0}, {1, 0, 0}), Vector3(0.0f)) << "no area, no throw";
    auto* corner = AddBouncer<game::BounceCorner>({2, 0, 0}, kClickLayer, {1, 0, 0});
    game::Ball* ball = nullptr;
    ASSERT_NE(DropOn({2, 0, 0}, {1, 0, 0}, &ball), Vector3(0.0f));
    manager->DestroyBall(ball);
    // Lets the recoil from the tagged ball finish, so the last check speaks of the untagged ball
    // alone.
    Step(40);
    // The same body without the tag: it glances off and is not thrown.
    game::Ball* plain = Spawn({2, 1.5f, 0});
    plain->gameObject().SetTag("Untagged");
    bool thrown = false;
    StepUntil(
        [&] {
            // The flag stays set once raised, so a brief move to the right is not lost before the
            // ball passes y = -2. The slope sends a plain ball left, which makes rightward motion
            // the sign of a throw.
            thrown = thrown || glm::dot(plain->GetVelocity(), Vector3(1, 0, 0)) > 0.0f;
            return plain->transform().Position().y < -2.0f;
        },
        2.0f);
    EXPECT_FALSE(thrown) << "it slides off down the slope, to the left";
    EXPECT_FALSE(corner->IsAnimatingBounce());
}

TEST_F(BounceTest, ATapTurnsACornerAQuarterAndTurnsItsThrowWithIt) {
    auto* corner = AddBouncer<game::BounceCorner>({0, 0, 0}, kClickLayer, {1, 0, 0});
    Tap({0, 0, 0});
    EXPECT_TRUE(corner->IsAnimatingRotation());
    EXPECT_FALSE(corner->CanClick());
    Tap({0, 0, 0});  // during the turn: ignored
    // One quarter takes (1, 0, 0) to (0, 1, 0). Had the second tap counted too, the direction
    // would end at (-1, 0, 0).
    Step(30);
    EXPECT_NEAR(glm::length(corner->Direction() - Vector3(0, 1, 0)), 0.0f, 1e-3f) << "one quarter only";
    for (int i = 0; i < 3; ++i) {
        Tap({0, 0, 0});
        // The turn must end before the next tap, or that tap would be ignored and the four
        // quarters would not add up.
        Step(30);
    }
    EXPECT_NEAR(glm::length(corner->Direction() - Vector3(1, 0, 0)), 0.0f, 1e-3f) << "four taps: back again";

    corner->control = false;
    Tap({0, 0, 0});
    EXPECT_FALSE(corner->IsAnimatingRotation());
    EXPECT_NE(DropOn({0, 0, 0}, {1, 0, 0}), Vector3(0.0f))
        << "a corner out of the player's control still throws";
}

TEST_F(BounceTest, AWallSlidesUnderItsFingerAndIgnoresTapsWhileACornerIgnoresDrags) {
    auto* wall = AddBouncer<game::BounceWall>({-1.5f, 0, 0}, kDragLayer, {0, 1, 0});
    auto* corner = AddBouncer<game::BounceCorner>({1.5f, 0, 0}, kClickLayer, {0, 1, 0});
    // The finger lands 0.1 to the right of and 0.1 above the wall's centre, and the drag keeps
    // that offset: a finger at (-0.4, 2.1) puts the wall at (-0.5, 2.0). A wall that jumped to the
    // finger would fail the check.
    input->InjectFingerDown(0, ScreenOf({-1.4f, 0.1f, 0}));
    Step();
    EXPECT_EQ(controller->CurrentDraggable(), wall);
    input->InjectFingerMove(0, ScreenOf({-0.4f, 2.1f, 0}));
    Step();
    EXPECT_NEAR(glm::length(wall->transform().Position() - Vector3(-0.5f, 2.0f, 0)), 0.0f, 1e-3f);
    input->InjectFingerUp(0, ScreenOf({-0.4f, 2.1f, 0}));
    Step();
    Tap(wall->transform().Position());
    EXPECT_FALSE(wall->IsAnimatingRotation()) << "a wall is not a clickable";

    const Vector3 at = corner->transform().Position();
    input->InjectFingerDown(0, ScreenOf(at));
    Step();
    EXPECT_EQ(controller->CurrentDraggable(), nullptr) << "a corner is not a draggable";
    input->InjectFingerMove(0, ScreenOf(at + Vector3(1, 1, 0)));
    Step();
    input->InjectFingerUp(0, ScreenOf(at + Vector3(1, 1, 0)));
    Step();
    EXPECT_EQ(corner->transform().Position(), at);
}

}  // namespace
