// Cost of a physics step with many balls: our layer (objects with Rigidbody and SphereCollider, stepped
// by the engine's fixed step) against the same scene written straight on Bullet; and the cost of a step
// of the ball-drop scene the determinism test replays.
//
// The scene: a static floor and two static walls; balls of radius 0.15, mass 1, friction 0.3,
// bounciness 0.2, kept on z = 0 and turning only about z, in a staggered grid of 125 per row 0.32 apart,
// the lowest row 1.0 above the floor. Fixed step 1/60 s. Steps 0..119 let the pile form untimed; each
// benchmark iteration is one of the steps 120..599, so the reported time is the time per step.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/BallDropScenario.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmSteps = 120;
constexpr int kTimedSteps = 480;  // steps 120 to 600
constexpr int kPerRow = 125;
constexpr float kSpacing = 0.32f;
constexpr float kRadius = 0.15f;
constexpr float kFriction = 0.3f;
constexpr float kBounciness = 0.2f;

struct BoxSpec {
    Vector3 center, size;
};
// Floor top at y = 0; walls just outside the widest row.
const BoxSpec kStatics[] = {
    {{0.0f, -0.5f, 0.0f}, {42.0f, 1.0f, 1.0f}},
    {{-20.55f, 10.0f, 0.0f}, {0.5f, 21.0f, 1.0f}},
    {{20.55f, 10.0f, 0.0f}, {0.5f, 21.0f, 1.0f}},
};

Vector3 BallPosition(int i) {
    int row = i / kPerRow, col = i % kPerRow;
    float x = -0.5f * (kPerRow - 1) * kSpacing + col * kSpacing + (row % 2 ? 0.5f * kSpacing : 0.0f);
    return {x, 1.0f + row * kSpacing, 0.0f};
}

void ReportScene(benchmark::State& state, double meanHeight) {
    state.counters["balls"] = static_cast<double>(state.range(0));
    // Same scene, same physics: both variants should land near the same mean height.
    state.counters["mean_y"] = meanHeight;
}

void BallsOurLayer(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.time().SetFixedDeltaTime(kStep);
    engine.AddSystem<PhysicsWorld>();
    engine.BeginBuild();
    for (const BoxSpec& s : kStatics) {
        GameObject* g = engine.CreateObject("Static");
        g->transform().SetPosition(s.center);
        auto* box = g->AddComponent<BoxCollider>();
        box->size = s.size;
        box->material.friction = kFriction;
        box->material.bounciness = kBounciness;
    }
    std::vector<GameObject*> balls;
    for (int i = 0; i < n; ++i) {
        GameObject* g = engine.CreateObject("Ball");
        g->transform().SetPosition(BallPosition(i));
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 1.0f;
        rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                          RigidbodyConstraints::FreezeRotationY;
        auto* sphere = g->AddComponent<SphereCollider>();
        sphere->radius = kRadius;
        sphere->material.friction = kFriction;
        sphere->material.bounciness = kBounciness;
        balls.push_back(g);
    }
    engine.EndBuild();
    for (int i = 0; i < kWarmSteps; ++i) engine.Step(kStep);
    for (auto _ : state) engine.Step(kStep);
    double sum = 0;
    for (GameObject* b : balls) sum += b->transform().Position().y;
    ReportScene(state, sum / n);
}

void BallsBareBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // Spheres against boxes take the same algorithm as in our layer, both ways, so the two sides
    // simulate the same pile and the ratio measures our glue rather than a different contact test. The
    // world is Bullet's own; our layer's world steps to the same bits as that one with less sorting,
    // and the saving is part of what the ratio shows.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet multiplies the two sides' values; sides of sqrt(v) give the pair exactly v, as our layer's
    // averaging gives for two equal materials.
    const float friction = std::sqrt(kFriction), restitution = std::sqrt(kBounciness);

    std::vector<std::unique_ptr<btBoxShape>> boxes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    for (const BoxSpec& s : kStatics) {
        boxes.push_back(std::make_unique<btBoxShape>(btVector3(s.size.x, s.size.y, s.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(boxes.back().get());
        o->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(s.center.x, s.center.y, s.center.z)));
        o->setFriction(friction);
        o->setRestitution(restitution);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(o));
    }
    btSphereShape sphere(kRadius);
    btVector3 inertia;
    sphere.calculateLocalInertia(1.0f, inertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < n; ++i) {
        Vector3 p = BallPosition(i);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
        info.m_friction = friction;
        info.m_restitution = restitution;
        info.m_angularDamping = 0.05f;
        info.m_linearSleepingThreshold = 0.05f;
        info.m_angularSleepingThreshold = 0.05f;
        auto b = std::make_unique<btRigidBody>(info);
        b->setLinearFactor(btVector3(1, 1, 0));
        b->setAngularFactor(btVector3(0, 0, 1));
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    for (int i = 0; i < kWarmSteps; ++i) world.stepSimulation(kStep, 0, kStep);
    for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
    double sum = 0;
    for (auto& b : bodies) sum += b->getWorldTransform().getOrigin().y();
    ReportScene(state, sum / n);
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
}

// Each iteration is one step of the replay, all BallDropScenario::kSteps of them; the label carries the
// state hash reached, the one the determinism test pins for the same build.
void BallDrop(benchmark::State& state) {
    scenarios::BallDropScenario scene;
    for (auto _ : state) scene.Step();
    state.counters["balls"] = static_cast<double>(scene.Balls().size());
    state.counters["goal_enters"] = scene.GoalEnters();
    char label[32];
    std::snprintf(label, sizeof label, "hash=%016llx", static_cast<unsigned long long>(scene.StateHash()));
    state.SetLabel(label);
}

}  // namespace

BENCHMARK(BallDrop)->Iterations(scenarios::BallDropScenario::kSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BallsOurLayer)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BallsBareBullet)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(kTimedSteps)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
