// Physics pieces authored in content: a ball prefab read through the registry and pooled.
#include <gtest/gtest.h>

#include "engine/content/ContentFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "engine/spline/SplinePath.h"

using namespace engine;

namespace {

// Loads prefabs from JSON that the test writes and checks that the authored values arrive in the
// live components and in the physics world. The first test takes this ball through a pool, from
// idle copy to spawned body and back; the second feeds in a layer matrix with one good and one bad
// pair. Both add the physics world before anything is instantiated, and both compare Problems()
// with the exact text they expect.
const char* kBall = R"({"name": "Ball", "tag": "Ball", "layer": 7, "components": [
  {"type": "Rigidbody", "mass": 2, "constraints": 28, "collisionDetectionMode": "Continuous"},
  {"type": "SphereCollider", "radius": 0.15, "material": {"friction": 0.3, "bounciness": 0.2, "bounceCombine": "Maximum"}},
  {"type": "SplinePath", "splineType": "Linear", "points": [{"position": [0, 0, 0]}, {"position": [0, 2, 0], "size": 3}]}]})";

class PhysicsContentTest : public contenttest::ContentTest {};

TEST_F(PhysicsContentTest, PrefabFieldsReachTheBodiesAndThePoolReusesCopies) {
    auto& world = engine->AddSystem<PhysicsWorld>();
    Write("prefabs/Ball.json", kBall);
    Prefab* prefab = assets->LoadPrefab("Ball");
    ASSERT_NE(prefab, nullptr);
    ObjectPool pool(*prefab, 2);
    EXPECT_EQ(Problems(), "");
    EXPECT_EQ(pool.InactiveCount(), 2u);
    // The two idle copies exist already, but an inactive ball has no body in the world.
    EXPECT_EQ(world.BodyCount(), 0u);

    GameObject* ball = pool.Spawn({1, 5, 0});
    ASSERT_NE(ball, nullptr);
    auto* rb = ball->GetComponent<Rigidbody>();
    auto* sphere = ball->GetComponent<SphereCollider>();
    ASSERT_TRUE(rb && sphere);
    EXPECT_EQ(rb->mass, 2.0f);
    // Content holds the constraints as one number, and its 28 has to mean exactly these three
    // flags together.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                   RigidbodyConstraints::FreezeRotationY);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
    EXPECT_EQ(sphere->radius, 0.15f);
    EXPECT_EQ(sphere->material.bounceCombine, PhysicsMaterialCombine::Maximum);
    EXPECT_EQ(sphere->AttachedRigidbody(), rb);
    EXPECT_EQ(world.BodyCount(), 1u);
    auto* path = ball->GetComponent<SplinePath>();
    ASSERT_NE(path, nullptr);
    // The first point gives no size and counts as 1, the second has 3, so halfway along the linear
    // path the size is (1 + 3) / 2 = 2.
    EXPECT_NEAR(path->EvaluateSize(0.5), 2.0f, 1e-5f);

    // The authored radius is what the world sees: a sphere cast finds the ball's surface 0.15 out.
    RaycastHit hit;
    // No step has run since the spawn, so the body has to be at the spawn position as soon as
    // Spawn returns.
    ASSERT_TRUE(world.Raycast({1, 10, 0}, {0, -1, 0}, hit, 100, LayerMask::Of({7})));
    EXPECT_NEAR(hit.point.y, 5.15f, 1e-3f);
    engine->Step(0.02f);
    EXPECT_EQ(ball->transform().Position().z, 0.0f);
    EXPECT_TRUE(pool.Despawn(ball));
    // Despawning takes the body out at once, without waiting for a step.
    EXPECT_EQ(world.BodyCount(), 0u);
}

TEST_F(PhysicsContentTest, AnAuthoredLayerMatrixMakesItsPairsPassThrough) {
    auto& world = engine->AddSystem<PhysicsWorld>();
    Write("layers.json", R"({"Ball": 6, "GateHandle": 8})");
    Write("prefabs/Layers.json", R"({"name": "Layers", "components": [{"type": "LayerCollisionMatrix",
        "ignoredPairs": [{"layerA": "Ball", "layerB": 8}, {"layerA": 3, "layerB": 40}]}]})");
    Prefab* prefab = assets->LoadPrefab("Layers");
    ASSERT_NE(prefab, nullptr);
    // Capturing starts before the instance is made, because the matrix is applied, and its warning
    // logged, during instantiation.
    LogCapture capture;
    prefab->Instantiate();
    EXPECT_EQ(Problems(),
              "prefabs/Layers.json: /components/0/ignoredPairs/1/layerB: 40 is above the limit of 31\n"
              "prefabs/Layers.json: /components/0/ignoredPairs/1: a pair needs both layers (0..31); it is "
              "skipped\n")
        << "a layer out of range is refused where it is written";
    // The name "Ball" stands for 6 in layers.json, so the good pair is 6 and 8, and it reads the
    // same in either order.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(8, 6));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(6, 7));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(3, 3));
    EXPECT_FALSE(world.GetIgnoreLayerCollision(3, 0)) << "the refused layer is not taken as layer 0";
    EXPECT_TRUE(capture.Contains("layers 3 and -1 must be 0..31")) << "and the pair is skipped";
    EXPECT_TRUE(capture.Contains("Layers"));
}

}  // namespace
