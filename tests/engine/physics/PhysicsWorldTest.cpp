/*
 * Runs small scenes through the physics world and checks what game code can observe:
 * notifications, transforms, velocities, query hits and logged warnings. Most tests build their
 * objects with the fixture's Box and Ball helpers, advance the engine by whole fixed steps, then
 * read the results from a Recorder, a transform or a ray. Fields such as size, radius and material
 * are written first and take effect through Refresh, while activation, enabling and body counts
 * are checked straight after the call. The last part plays one scripted story twice, with the body
 * removed or parked while inactive, and compares the two outcomes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/physics/internal/MaterialCombine.h"
#include "support/AllocationCounter.h"
#include "support/LogSettingsGuard.h"

namespace physics_test {
namespace {

// A Recorder on each object shows that one contact yields one enter per side, each described from
// the receiver's point of view. The 3 seconds are 150 steps, most of them at rest, so an enter
// repeated for every step of contact would show in the sizes.
TEST_F(PhysicsFixture, BallLandingReportsOneCollisionEnterToBothSidesWithNormals) {
    // A box is placed by its centre, so height 1 at y = -0.5 puts the top at y = 0. Balls of
    // radius 0.15 therefore rest at y = 0.15, the number many tests here compare with.
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 1});
    auto* floorRec = floor->AddComponent<Recorder>();
    GameObject* ball = Ball("Ball", {0, 2, 0});
    auto* ballRec = ball->AddComponent<Recorder>();

    Run(3.0f);  // falls, lands, rests
    ASSERT_EQ(ballRec->collisions.size(), 1u);
    ASSERT_EQ(floorRec->collisions.size(), 1u);
    EXPECT_TRUE(ballRec->triggers.empty());

    const Collision& seenByBall = ballRec->collisions[0];
    EXPECT_EQ(seenByBall.gameObject, floor);
    EXPECT_EQ(seenByBall.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(seenByBall.rigidbody, nullptr) << "the floor is static";
    ASSERT_GE(seenByBall.ContactCount(), 1u);
    // Normals point from the other collider towards the receiver.
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.0f, 0.1f) << "within the step's penetration";
    EXPECT_EQ(seenByBall.GetContact(0).thisCollider, ball->GetComponent<Collider>());

    const Collision& seenByFloor = floorRec->collisions[0];
    EXPECT_EQ(seenByFloor.gameObject, ball);
    EXPECT_EQ(seenByFloor.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_EQ(seenByFloor.transform(), &ball->transform());

    // The resting ball sits on the floor and is written back to its transform.
    EXPECT_NEAR(ball->transform().Position().y, 0.15f, 0.01f);
}

// The gate fills y from -0.1 to 0.1, and the floor's top lies at -3, so a ball that passes freely
// ends near -2.85. The recorders are not cleared between the two drops, which is why the second
// one brings the totals to 2.
TEST_F(PhysicsFixture, BallThroughTriggerEntersOncePerCrossing) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 0.2f, 1}, /*trigger=*/true);
    auto* gateRec = gate->AddComponent<Recorder>();
    Box("Floor", {0, -3.5f, 0}, {10, 1, 1});
    GameObject* ball = Ball("Ball", {0, 1.5f, 0});
    auto* ballRec = ball->AddComponent<Recorder>();

    Run(2.0f);
    ASSERT_EQ(gateRec->triggers.size(), 1u);
    ASSERT_EQ(ballRec->triggers.size(), 1u);
    EXPECT_EQ(gateRec->triggers[0], ball->GetComponent<Collider>());
    EXPECT_EQ(ballRec->triggers[0], gate->GetComponent<Collider>());
    EXPECT_TRUE(gateRec->collisions.empty()) << "a trigger never reports collisions";
    EXPECT_LT(ball->transform().Position().y, -2.5f) << "the trigger did not stop the ball";

    // Moving the transform from code moves the body: lift it above the gate, it crosses again.
    ball->transform().SetPosition({0, 1.5f, 0});
    // Placing the transform says nothing about speed, so the velocity is cleared as well and the
    // second drop starts from rest like the first.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Run(2.0f);
    EXPECT_EQ(gateRec->triggers.size(), 2u);
    EXPECT_EQ(ballRec->triggers.size(), 2u);
}

// Two balls drop on the same floor, and only the one on the ignored layer falls through. The pair
// is set as 8 and 9 and read back as 9 and 8, since the order of the layers must not matter.
TEST_F(PhysicsFixture, LayerMatrixLetsLayersPassThrough) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 1}, false, /*layer=*/9);
    GameObject* passes = Ball("Passes", {-1, 1, 0}, 0.15f, /*layer=*/8);
    GameObject* lands = Ball("Lands", {1, 1, 0}, 0.15f, /*layer=*/0);
    world.IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(0, 9));
    Run(1.5f);
    EXPECT_LT(passes->transform().Position().y, -1.0f);
    EXPECT_NEAR(lands->transform().Position().y, 0.15f, 0.01f);

    // Changing an object's layer at run time takes effect at the next step.
    lands->SetLayer(8);
    // This ball was already resting on the floor, so the change has to end a standing contact and
    // not just filter new ones.
    Run(1.0f);
    EXPECT_LT(lands->transform().Position().y, -1.0f);
}

// Raycast, SphereCast and RaycastAll run over the same table, so the three must agree on what a
// mask and the trigger flag let through. Along the ray from z = -5 the front faces stand at z =
// 0.9 for the trigger, 1.9 for the near box and 4.9 for the far one.
TEST_F(PhysicsFixture, QueriesFollowLayerMasksAndTriggerChoice) {
    Box("Near", {0, 0, 2}, {1, 1, 0.2f}, false, /*layer=*/3);
    Box("Far", {0, 0, 5}, {1, 1, 0.2f}, false, /*layer=*/4);
    Box("Trigger", {0, 0, 1}, {1, 1, 0.2f}, /*trigger=*/true, /*layer=*/4);
    Vector3 origin{0, 0, -5}, forward{0, 0, 1};

    struct Case {
        LayerMask mask;
        bool triggers;
        const char* nearest;  // nullptr: no hit
        int all;
    };
    // Layer 4 holds both the far box and the trigger, so the same mask gives 1 hit without
    // triggers and 2 with them.
    const Case cases[] = {
        {LayerMask::All(), true, "Trigger", 3},   {LayerMask::All(), false, "Near", 2},
        {LayerMask::Of({3}), true, "Near", 1},    {LayerMask::Of({4}), false, "Far", 1},
        {LayerMask::Of({4}), true, "Trigger", 2}, {LayerMask::Of({5}), true, nullptr, 0},
        {LayerMask::None(), true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask.value) + (c.triggers ? " with triggers" : " without triggers"));
        RaycastHit hit;
        bool got = world.Raycast(origin, forward, hit, 100, c.mask, c.triggers);
        EXPECT_EQ(got, c.nearest != nullptr);
        if (got) {
            EXPECT_EQ(hit.gameObject()->Name(), c.nearest);
        }

        // At this radius the sphere still meets the boxes in the ray's order, so the expected
        // names serve both queries.
        RaycastHit sweep;
        bool swept = world.SphereCast(origin, 0.3f, forward, sweep, 100, c.mask, c.triggers);
        EXPECT_EQ(swept, c.nearest != nullptr);
        if (swept) {
            EXPECT_EQ(sweep.gameObject()->Name(), c.nearest);
        }

        std::vector<RaycastHit> hits;
        // The return value is the number of hits; the order is checked on the vector itself.
        EXPECT_EQ(world.RaycastAll(origin, forward, hits, 100, c.mask, c.triggers), c.all);
        for (size_t i = 1; i < hits.size(); ++i)
            EXPECT_LE(hits[i - 1].distance, hits[i].distance) << "nearest first";
        if (!hits.empty()) {
            EXPECT_EQ(hits[0].gameObject()->Name(), c.nearest);
        }
    }

    // Distances and normals of the nearest solid hit: the near box's face at z = 1.9.
    RaycastHit hit;
    // The direction is three units long on purpose. From z = -5 to 1.9 is 6.9, so distances are in
    // world units; measured in lengths of the given vector the answer would be 2.3.
    ASSERT_TRUE(world.Raycast(origin, forward * 3.0f, hit, 100, LayerMask::All(), false));
    EXPECT_NEAR(hit.distance, 6.9f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 1.9f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // Range limits.
    EXPECT_FALSE(world.Raycast(origin, forward, hit, 5.0f, LayerMask::All(), true));
    // A zero vector has no direction to normalise, so the query must answer with no hit. The range
    // check before it reaches only z = 0, short of the trigger's face at 0.9.
    EXPECT_FALSE(world.Raycast(origin, Vector3(0.0f), hit)) << "no direction, no hit";
}

// The ray to the finger passes about 0.58 from the handle's centre. That is outside the handle's
// own 0.25 but inside 1 + 0.25 = 1.25, so the sphere touches it and the thin ray does not. The
// wall behind is on layer 0 and left out by the mask; without that the thin ray would hit the
// wall.
TEST_F(PhysicsFixture, SphereCastAlongACameraRayHitsAnObjectOnThePlane) {
    // A handle on the play plane, seen from a camera standing back and above; the finger misses its
    // centre by 0.6, which the sphere's radius of 1 makes up for.
    GameObject* handle = Engine::Current()->CreateObject("Handle");
    handle->SetLayer(6);
    handle->transform().SetPosition({2, 3, 0});
    handle->AddComponent<SphereCollider>()->radius = 0.25f;
    // The radius is a plain field, so Refresh is needed to carry the new value into the collider.
    handle->GetComponent<SphereCollider>()->Refresh();
    Box("Wall", {2, 3, 3}, {5, 5, 0.5f}, false, /*layer=*/0);

    Vector3 camera{0, 1, -10};
    Vector3 finger{2.6f, 3, 0};  // where the finger's ray meets z = 0
    Vector3 dir = glm::normalize(finger - camera);
    RaycastHit hit;
    ASSERT_TRUE(world.SphereCast(camera, 1.0f, dir, hit, 30.0f, LayerMask::Of({6})));
    EXPECT_EQ(hit.gameObject(), handle);
    // The sphere touches the handle before its centre draws level with it: contact comes after
    // about 9.3 units, while the finger's point is about 10.5 away.
    EXPECT_GT(hit.distance, 8.0f);
    EXPECT_LT(hit.distance, glm::length(finger - camera));
    EXPECT_FALSE(world.Raycast(camera, dir, hit, 30.0f, LayerMask::Of({6})))
        << "a thin ray misses the handle";
    EXPECT_FALSE(world.SphereCast(camera, 1.0f, dir, hit, 5.0f, LayerMask::Of({6}))) << "beyond the distance";
}

TEST_F(PhysicsFixture, OverlapSphereFindsCollidersWithinItsRadius) {
    struct Case {
        float gap;  // from the query centre to the collider's surface
        bool found;
    };
    const Case cases[] = {{0.2f, true}, {0.3f, false}, {0.0f, true}, {-0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap));
        GameObject* box = Box("Box", {0.5f + c.gap, 0, 0}, {1, 1, 1}, false, 2);
        GameObject* ball = engine.CreateObject("Small");
        ball->transform().SetPosition({0, -(0.1f + c.gap), 0});
        ball->AddComponent<SphereCollider>()->radius = 0.1f;
        ball->GetComponent<SphereCollider>()->Refresh();

        std::vector<Collider*> found;
        world.OverlapSphere({0, 0, 0}, 0.25f, found, LayerMask::Of({2}));
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << "box on layer 2";
        if (c.found && !found.empty()) {
            EXPECT_EQ(&found[0]->gameObject(), box);
        }
        // The same vector is passed again without clearing it. One result is still expected, so
        // the query has to replace old contents and not add to them.
        world.OverlapSphere({0, 0, 0}, 0.25f, found, LayerMask::Of({0}));
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << "sphere on layer 0";
        // No step runs in this loop, so the objects are destroyed immediately; otherwise they
        // would still be there for the next case.
        engine.DestroyImmediate(box);
        engine.DestroyImmediate(ball);
    }
}

// Sixty balls in six rows of ten collide for 3 seconds, which gives contacts many chances to push
// them off the plane. Position and velocity along z must be exactly 0, while the rotation, a
// normalised quaternion, is allowed a tiny error in x and y.
TEST_F(PhysicsFixture, BallsStayOnThePlaneAndTurnOnlyAboutZ) {
    // A tray with sloped walls so the balls pile, push and roll against each other.
    Box("Floor", {0, -0.5f, 0}, {4, 1, 1});
    GameObject* left = Box("Left", {-2, 1, 0}, {0.2f, 4, 1});
    left->transform().SetEulerAngles({0, 0, 20});
    // Box has already refreshed the collider in its upright position, so it is refreshed again
    // after the wall is tilted.
    left->GetComponent<Collider>()->Refresh();
    Box("Right", {2, 1, 0}, {0.2f, 4, 1});
    std::vector<GameObject*> balls;
    for (int i = 0; i < 60; ++i)
        balls.push_back(Ball(
            "B", {-1.5f + 0.31f * static_cast<float>(i % 10), 0.5f + 0.31f * (i / 10) + 0.05f * (i % 3), 0}));
    // One ball is thrown into the pile so that there are sideways hits as well as falling ones.
    balls[0]->GetComponent<Rigidbody>()->SetVelocity({3, 2, 0});
    Run(3.0f);
    for (GameObject* b : balls) {
        Vector3 p = b->transform().Position();
        Quaternion q = b->transform().Rotation();
        ASSERT_EQ(p.z, 0.0f);
        ASSERT_EQ(b->GetComponent<Rigidbody>()->Velocity().z, 0.0f);
        ASSERT_NEAR(q.x, 0.0f, 1e-6f);
        ASSERT_NEAR(q.y, 0.0f, 1e-6f);
        ASSERT_GT(p.y, 0.0f) << "no ball leaked through the floor";
    }
}

// The cases together fix the ranking Average, Minimum, Multiply, Maximum, from lowest to highest.
// For example Average with Multiply gives 0.8 * 0.4 = 0.32, and Multiply with Maximum gives 0.8.
TEST(MaterialCombineTest, TheHigherRankedModeOfThePairDecides) {
    using M = PhysicsMaterialCombine;
    struct Case {
        M a, b;
        float expected;  // for the values 0.8 and 0.4
    };
    const Case cases[] = {
        {M::Average, M::Average, 0.6f},   {M::Minimum, M::Average, 0.4f},  {M::Average, M::Multiply, 0.32f},
        {M::Multiply, M::Minimum, 0.32f}, {M::Maximum, M::Multiply, 0.8f}, {M::Minimum, M::Maximum, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.a)) + " with " +
                     std::to_string(static_cast<int>(c.b)));
        EXPECT_FLOAT_EQ(CombineMaterialValues(0.8f, 0.4f, c.a, c.b), c.expected);
        // Only the modes change places here; the values stay where they are, so this shows that
        // the rank decides and not the position.
        EXPECT_FLOAT_EQ(CombineMaterialValues(0.8f, 0.4f, c.b, c.a), c.expected) << "either order";
    }
}

// A rebound reaches about the square of the combined bounciness times the drop height. With 0.8 on
// both sides that is 0.64 * 2 = 1.28; 0.8 averaged with 0 is 0.4 and gives 0.16 * 2 = 0.32; the
// Maximum mode keeps 0.8 and gives 1.28 again. The ranges are wide enough to allow for the fixed
// step.
TEST_F(PhysicsFixture, BouncinessCombinesByTheMaterialsModes) {
    struct Case {
        float ball, floor;
        PhysicsMaterialCombine ballMode;
        float minHeight, maxHeight;  // of the first rebound, dropped from 2 m above contact
    };
    const auto avg = PhysicsMaterialCombine::Average, max = PhysicsMaterialCombine::Maximum;
    const Case cases[] = {{0.0f, 0.0f, avg, -0.01f, 0.05f},  // a dead ball stays on the floor
                          {0.8f, 0.8f, avg, 0.9f, 1.5f},
                          {0.8f, 0.0f, avg, 0.2f, 0.6f},
                          {0.8f, 0.0f, max, 0.9f, 1.5f}};  // the ball's mode reaches its body
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ball) + " on " + std::to_string(c.floor) + " mode " +
                     std::to_string(static_cast<int>(c.ballMode)));
        GameObject* floor = Box("Floor", {0, -0.5f, 0}, {4, 1, 1});
        floor->GetComponent<Collider>()->material.bounciness = c.floor;
        floor->GetComponent<Collider>()->Refresh();
        GameObject* ball = Ball("Ball", {0, 2.15f, 0});
        ball->GetComponent<Collider>()->material.bounciness = c.ball;
        ball->GetComponent<Collider>()->material.bounceCombine = c.ballMode;
        ball->GetComponent<Collider>()->Refresh();
        // Starting below every minimum, the peak fails the check by itself if the ball never
        // lands.
        float peak = -1.0f;
        bool landed = false;
        for (int i = 0; i < 200; ++i) {
            engine.Step(engine.time().FixedDeltaTime());
            // Height above contact: the ball's centre less its radius, so 0 means touching the
            // floor.
            float y = ball->transform().Position().y - 0.15f;
            float vy = ball->GetComponent<Rigidbody>()->Velocity().y;
            if (!landed && y < 0.02f) landed = true;
            if (landed) peak = std::max(peak, y);
            // Falling again after a clear rise means the first rebound is over, and stopping here
            // keeps later bounces out. The 0.05 keeps the landing step, where the ball may still
            // move down, from ending the loop. A dead ball never gets that high and runs all 200
            // steps.
            if (landed && vy < 0 && peak > 0.05f) break;
        }
        EXPECT_TRUE(landed);
        EXPECT_GE(peak, c.minHeight);
        EXPECT_LE(peak, c.maxHeight);
        engine.DestroyImmediate(floor);
        engine.DestroyImmediate(ball);
    }
}

// Follows one ball through the life a pool gives it: falling, switched off, moved, switched on
// again and finally destroyed. The body count is read right after SetActive, with no step between,
// so entering and leaving the world must happen inside that call.
TEST_F(PhysicsFixture, DeactivatingTakesBodiesOutAndReactivatingStartsAtRest) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 1});
    GameObject* ball = Ball("Ball", {0, 3, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    EXPECT_EQ(world.BodyCount(), 2u);
    Run(0.3f);
    EXPECT_LT(rb->Velocity().y, -1.0f);

    ball->SetActive(false);
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_FALSE(rb->InWorld());
    float y = ball->transform().Position().y;
    Run(0.3f);
    EXPECT_EQ(ball->transform().Position().y, y) << "an inactive ball does not move";
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, y, -5}, {0, 0, 1}, hit)) << "nor can it be hit";

    // Back at a new place, from rest, as a pool reuses it.
    ball->transform().SetPosition({1, 2, 0});
    ball->SetActive(true);
    EXPECT_EQ(world.BodyCount(), 2u);
    // The ball was falling faster than 1 unit per second when it was switched off, and none of
    // that speed may return.
    EXPECT_EQ(rb->Velocity(), Vector3(0.0f));
    engine.Step(engine.time().FixedDeltaTime());
    EXPECT_NEAR(ball->transform().Position().x, 1.0f, 1e-5f);
    // From rest one step's fall stays within 0.01; a leftover speed above 1 would move the ball
    // more than 0.02 in 1/50 s.
    EXPECT_NEAR(ball->transform().Position().y, 2.0f, 0.01f);

    engine.Destroy(ball);
    // Destroy is given a step to take effect before the body count is read.
    engine.Step(engine.time().FixedDeltaTime());
    EXPECT_EQ(world.BodyCount(), 1u);
    EXPECT_FALSE(world.Raycast({1, 2, -5}, {0, 0, 1}, hit));
}

// Switches single components and not whole objects: first the floor's collider, then the ball's
// Rigidbody. Both changes must be reversible without building the object again.
TEST_F(PhysicsFixture, DisablingAColliderOrTheBodyAlone) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 1});
    GameObject* ball = Ball("Ball", {0, 1, 0});
    floor->GetComponent<Collider>()->SetEnabled(false);
    Run(1.0f);
    EXPECT_LT(ball->transform().Position().y, -1.0f) << "no floor while its collider is off";

    floor->GetComponent<Collider>()->SetEnabled(true);
    ball->transform().SetPosition({0, 1, 0});
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    Run(1.0f);
    EXPECT_NEAR(ball->transform().Position().y, 0.15f, 0.01f);

    // Without its body the ball's collider stays as a static obstacle.
    ball->GetComponent<Rigidbody>()->SetEnabled(false);
    // The count stays at 2 because the ball's collider remains in the world without its Rigidbody.
    // The ray then still finds the ball but reports no rigidbody, until the component is enabled
    // again.
    EXPECT_EQ(world.BodyCount(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0.15f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), ball);
    EXPECT_EQ(hit.rigidbody, nullptr);
    ball->GetComponent<Rigidbody>()->SetEnabled(true);
    ASSERT_TRUE(world.Raycast({0, 0.15f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
}

// The paddle's top is at 0.1, so a ball of radius 0.15 rests on it at 0.25. The paddle is then
// moved only through its transform, and the ball has to be carried along by contact.
TEST_F(PhysicsFixture, KinematicBodiesFollowTheirTransformAndPushBalls) {
    GameObject* paddle = Box("Paddle", {0, 0, 0}, {1, 0.2f, 1});
    auto* prb = paddle->AddComponent<Rigidbody>();
    prb->SetIsKinematic(true);
    GameObject* ball = Ball("Ball", {0, 0.3f, 0});
    Run(0.5f);
    EXPECT_NEAR(paddle->transform().Position().y, 0.0f, 1e-6f) << "gravity leaves it alone";
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.01f) << "the ball rests on it";
    // 25 steps of 0.04 raise the paddle by 1.0. They have to be small, with a step after each, for
    // the ball to be pushed up and not left behind.
    for (int i = 0; i < 25; ++i) {
        paddle->transform().SetPosition({0, 0.04f * static_cast<float>(i + 1), 0});
        engine.Step(engine.time().FixedDeltaTime());
    }
    EXPECT_GT(ball->transform().Position().y, 1.0f) << "lifted with the paddle";

    prb->SetIsKinematic(false);
    Run(0.5f);
    EXPECT_LT(paddle->transform().Position().y, 0.0f) << "dynamic again: it falls";
}

TEST_F(PhysicsFixture, FastBallWithContinuousDetectionDoesNotTunnelThroughStillOrKinematicColliders) {
    // 4 m per step against a plate 0.1 thick: only a sweep stops it. Sweeps test what stands still or
    // is moved by code, not other moving bodies.
    enum class Plate { Static, Kinematic, Dynamic };
    for (Plate plate : {Plate::Static, Plate::Kinematic, Plate::Dynamic}) {
        // Each kind of plate gets its own height, 0, 10 or 20, so the three trials keep apart.
        const float y = 10.0f * static_cast<float>(plate);
        GameObject* thin = Box("Thin", {0, y, 0}, {0.1f, 4, 1});
        if (plate != Plate::Static) {
            auto* prb = thin->AddComponent<Rigidbody>();
            prb->SetUseGravity(false);
            prb->SetIsKinematic(plate == Plate::Kinematic);
            prb->SetMass(1000.0f);  // a heavy plate stops the ball if they ever meet
        }
        GameObject* fast = Ball("Fast", {-2, y, 0}, 0.05f);
        auto* rb = fast->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
        rb->SetVelocity({200, 0, 0});
        Run(0.1f);
        // The ball goes from x = -2 to 2 in its first step and is never in contact with the
        // dynamic plate at 0. Unhindered it covers about 20 units in the five steps, well past 5.
        if (plate == Plate::Dynamic)
            EXPECT_GT(fast->transform().Position().x, 5.0f)
                << "a moving body is met by discrete contacts only";
        else
            EXPECT_LT(fast->transform().Position().x, 0.0f) << static_cast<int>(plate);
        engine.Destroy(thin);
        engine.Destroy(fast);
        // One step lets the destroyed pair leave the world before the next trial.
        Run(0.02f);
    }
}

// At 200 the ball is at x = -2 before the step and at 2 after it, so it is never inside the
// trigger at the end of a step, and only continuous detection can notice the crossing. The case
// beside it has the trigger's lower edge at 0.4 and the ball's top at 0.15: the sweep must respect
// the real shapes.
TEST_F(PhysicsFixture, AFastContinuousBallEntersATriggerItCrossesBetweenTwoSteps) {
    // A trigger 0.2 thick across the path of a ball starting at x = -2; the fixed step is 1/50 s.
    struct Case {
        const char* what;
        float triggerY;
        float speed;  // 200: 4 units a step, from -2 to 2 in one; 100: from -2 to the trigger's middle
        bool stopAfterOneStep;
        CollisionDetectionMode mode;
        size_t enters;
    } cases[] = {
        {"straight through", 0.0f, 200, false, CollisionDetectionMode::Continuous, 1},
        {"stopping inside it", 0.0f, 100, true, CollisionDetectionMode::Continuous, 1},
        {"passing beside it", 0.5f, 200, false, CollisionDetectionMode::Continuous, 0},
        {"without continuous detection", 0.0f, 200, false, CollisionDetectionMode::Discrete, 0},
    };
    for (const Case& c : cases) {
        GameObject* trigger = Box("Trigger", {0, c.triggerY, 0}, {0.2f, 0.2f, 1}, /*trigger=*/true);
        auto* rec = trigger->AddComponent<Recorder>();
        GameObject* ball = Ball("Ball", {-2, 0, 0}, 0.15f);
        auto* ballRec = ball->AddComponent<Recorder>();
        auto* rb = ball->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetCollisionDetectionMode(c.mode);
        rb->SetVelocity({c.speed, 0, 0});
        engine.Step(engine.time().FixedDeltaTime());
        // At 100 the first step ends at x = 0, in the middle of the trigger. Halting there lets
        // the sweep and the ordinary overlap both see the same visit, which must still count as
        // one enter.
        if (c.stopAfterOneStep) rb->SetVelocity({0, 0, 0});
        Run(0.2f);
        EXPECT_EQ(rec->triggers.size(), c.enters) << c.what;
        EXPECT_EQ(ballRec->triggers.size(), c.enters) << c.what;
        engine.Destroy(ball);
        engine.Destroy(trigger);
        Run(0.04f);
    }
}

// Changes a mesh in two ways under one collider. Moving the vertices of the same triangles must
// reuse the built shape, while a new index list needs a new one. In both cases the physics surface
// follows only after Refresh, and BuiltMeshVersion tells which state of the mesh it was built
// from.
TEST_F(PhysicsFixture, MeshColliderRefreshFollowsTheMesh) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-2, 0, -1}, {2, 0, -1}, {2, 0, 1}, {-2, 0, 1}};
    // Both triangles are wound so that their normals point up, towards the ball.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    GameObject* ground = engine.CreateObject("Ground");
    auto* mc = ground->AddComponent<MeshCollider>();
    mc->sharedMesh = mesh;
    mc->Refresh();
    auto* rec = ground->AddComponent<Recorder>();

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.5f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    GameObject* ball = Ball("Ball", {0.5f, 1, 0});
    Run(1.0f);
    EXPECT_NEAR(ball->transform().Position().y, 0.15f, 0.01f);
    EXPECT_EQ(rec->collisions.size(), 1u);

    // Sag the middle: the surface the ball rests on moves down only once the collider is refreshed.
    for (auto& v : mesh->vertices) v.y = -0.5f;
    mesh->MarkChanged();
    Run(0.2f);
    EXPECT_NEAR(ball->transform().Position().y, 0.15f, 0.01f);
    // The count is taken directly around Refresh, so allocations by the steps and rays nearby
    // cannot enter the difference.
    const long before = AllocationCount();
    mc->Refresh();
    EXPECT_EQ(AllocationCount() - before, 0) << "the same triangles moved: refitted in place";
    EXPECT_EQ(mc->BuiltMeshVersion(), mesh->Version());
    ASSERT_TRUE(world.Raycast({-1.5f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-4f);
    Run(1.0f);
    // The lowered surface is at -0.5, and adding the ball's radius of 0.15 gives -0.35.
    EXPECT_NEAR(ball->transform().Position().y, -0.35f, 0.01f);
    EXPECT_EQ(rec->collisions.size(), 2u) << "it fell onto the lowered surface and landed anew";

    // Other triangles: a new shape. Raised into a ramp across half the ground, the surface follows.
    mesh->vertices.push_back({0, 0.5f, 0});
    // Four triangles, one from each side of the rectangle, meet at the new vertex 4. The corners
    // are still at -0.5 and the top is at 0.5, so a ray straight down at x = 0, z = 0 must hit at
    // 0.5.
    mesh->indices = {0, 4, 1, 0, 3, 4, 3, 2, 4, 1, 4, 2};
    mesh->MarkChanged();
    mc->Refresh();
    EXPECT_EQ(mc->BuiltMeshVersion(), mesh->Version());
    ASSERT_TRUE(world.Raycast({0.0f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
}

// The Rigidbody is on the parent and the only collider on a child half a unit to the side and
// below. The pair forms a single body: the count is 2 with the floor, and contacts of the child
// are delivered to the parent's object.
TEST_F(PhysicsFixture, CollidersBelowABodyMoveWithItAndReachItsObject) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 1});
    GameObject* body = engine.CreateObject("Body");
    body->transform().SetPosition({0, 2, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    auto* bodyRec = body->AddComponent<Recorder>();
    GameObject* foot = engine.CreateObject("Foot", &body->transform());
    foot->transform().SetLocalPosition({0.5f, -0.5f, 0});
    auto* capsule = foot->AddComponent<CapsuleCollider>();
    capsule->radius = 0.2f;
    capsule->height = 0.6f;
    capsule->Refresh();
    EXPECT_EQ(capsule->AttachedRigidbody(), rb);
    EXPECT_EQ(world.BodyCount(), 2u);
    Run(2.0f);
    EXPECT_GE(bodyRec->collisions.size(), 1u) << "the body's object hears its child's contacts";
    EXPECT_EQ(bodyRec->collisions[0].gameObject, floor);
    // The capsule's height of 0.6 includes its rounded ends, so standing on the floor its centre
    // is at 0.3.
    EXPECT_NEAR(foot->transform().Position().y, 0.3f, 0.05f);
}

// Each faulty setup must leave a warning that can be traced to its cause, and the world must still
// step afterwards. The capture is made first so that it sees every message.
TEST_F(PhysicsFixture, BadSetupsAreReportedWithoutCrashing) {
    LogCapture log;
    testing_support::LogSettingsGuard logSettings;
    Log::SetConsoleEnabled(false);
    {
        Engine bare;  // no physics world
        GameObject* g = bare.CreateObject("Lonely");
        g->AddComponent<SphereCollider>();
        g->AddComponent<Rigidbody>()->SetVelocity({1, 0, 0});
        bare.Step(0.02f);
        EXPECT_TRUE(log.Contains("no PhysicsWorld"));
    }
    GameObject* flat = engine.CreateObject("Flat");
    auto* box = flat->AddComponent<BoxCollider>();
    // A box with no height has no volume, and the warning must name the object that carries it.
    box->size = {1, 0, 1};
    box->Refresh();
    EXPECT_TRUE(log.Contains("BoxCollider on 'Flat'"));
    GameObject* empty = engine.CreateObject("Empty");
    empty->AddComponent<MeshCollider>();
    // No Refresh is called here: adding the component without a mesh is enough to log the warning,
    // and the collider stays out of the world.
    EXPECT_TRUE(log.Contains("MeshCollider on 'Empty': no mesh is set"));
    EXPECT_FALSE(empty->GetComponent<MeshCollider>()->InWorld());
    world.IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(log.Contains("must be 0..31"));
    Run(0.1f);
}

}  // namespace
}  // namespace physics_test

namespace {

using namespace physics_test;

// A ball that rests on a floor, goes inactive while a second ball drops through its place, and comes
// back on the same floor: the same story whether its body leaves the world or waits parked in it.
struct ParkStory {
    // Bodies counted while the ball is inactive: the floor alone, or the floor and a parked ball.
    size_t bodiesWhileOut = 0;
    bool hitWhileOut = false;
    // Judged by height: a second ball on top of the first would be near 0.45 and one on the floor
    // at 0.15, so 0.35 separates the two.
    bool otherStoppedAtItsPlace = false;
    // Holds the total after both returns, because the second reading overwrites the first.
    size_t enters = 0;
    float backY = 0.0f;
    bool parked = false;
};

// A test class cannot be created without a TestBody. The empty one lets the story make the fixture
// as an ordinary local object, with a fresh engine and world for each run.
struct ParkWorld : PhysicsFixture {
    void TestBody() override {}
};

// Plays the story in a world of its own and returns what was seen. Apart from the flag both runs
// make the same calls and take the same number of steps, which is what allows their results to be
// compared exactly.
ParkStory PlayParkStory(bool park) {
    ParkWorld f;
    f.Box("Floor", {0, -0.5f, 0}, {6, 1, 1});
    GameObject* ball = f.Ball("Ball", {0, 0.2f, 0});
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->parkWhenInactive = park;
    auto* rec = ball->AddComponent<Recorder>();
    f.Run(0.5f);
    ball->SetActive(false);
    ParkStory s;
    s.parked = rb->IsParked();
    s.bodiesWhileOut = f.world.BodyCount();
    RaycastHit hit;
    // The ray hits the floor even when the ball is out, so a plain hit proves nothing; the object
    // behind the hit has to be compared.
    s.hitWhileOut = f.world.Raycast({0, 3, 0}, {0, -1, 0}, hit) && hit.collider != nullptr &&
                    &hit.collider->gameObject() == ball;
    GameObject* other = f.Ball("Other", {0, 1.0f, 0});
    f.Run(0.6f);
    s.otherStoppedAtItsPlace = other->transform().Position().y > 0.35f;
    f.engine.Destroy(other);
    // Forgets the first landing, so that only contacts made after the return are counted.
    rec->collisions.clear();
    ball->transform().SetPosition({1.5f, 0.6f, 0});
    ball->SetActive(true);
    // The velocity is set after activation, since a ball that is switched on starts at rest and
    // would lose an earlier value.
    rb->SetVelocity({0, -1, 0});
    f.Run(0.6f);
    s.enters = rec->collisions.size();
    s.backY = ball->transform().Position().y;
    // Out and back within one frame, where it was: a new life, so a new contact.
    ball->SetActive(false);
    // No step runs between the two calls, so the old contact has to be dropped by the switching
    // itself for a new enter to be reported.
    ball->SetActive(true);
    f.Run(0.05f);
    s.enters = rec->collisions.size();
    // Destroyed while out (a scene unloading its pool): the body leaves the world.
    ball->SetActive(false);
    f.engine.Destroy(ball);
    f.Run(0.05f);
    // Only the floor is left. For a parked ball this shows that destroying it also removes the
    // body that stayed in the world.
    EXPECT_EQ(f.world.BodyCount(), 1u) << (park ? "parked" : "removed");
    return s;
}

TEST(PhysicsParkTest, AParkedBodyTouchesNothingWhileOutAndComesBackAsARemovedOneDoes) {
    const ParkStory removed = PlayParkStory(false);
    const ParkStory parked = PlayParkStory(true);
    EXPECT_FALSE(removed.parked);
    EXPECT_TRUE(parked.parked);
    EXPECT_EQ(removed.bodiesWhileOut, 1u);
    EXPECT_EQ(parked.bodiesWhileOut, 2u) << "the parked body stays in the world";
    for (const ParkStory* s : {&removed, &parked}) {
        EXPECT_FALSE(s->hitWhileOut) << "queries do not see an inactive body";
        EXPECT_FALSE(s->otherStoppedAtItsPlace) << "a ball falls through where it was";
        EXPECT_EQ(s->enters, 2u) << "back on the floor: one new contact each time";
        EXPECT_NEAR(s->backY, 0.15f, 0.01f) << "and it rests on it";
    }
    // Compared without a tolerance: having been parked must not alter even the last bit of the
    // ball's later movement.
    EXPECT_EQ(parked.backY, removed.backY) << "the same simulation after it comes back";
}

}  // namespace
