// The batched world steps a scene to the same bits as Bullet's own world: a heap of balls (one island,
// with contacts and with pairs whose balls do not touch), a trigger the balls fall through, a few balls
// that fall asleep as their own island, and a kinematic pusher that wakes them again.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/internal/BatchedDynamicsWorld.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kHeapBalls = 60;
constexpr int kSleepers = 3;

// One world and everything it holds; `World` is Bullet's world or ours.
template <class World>
struct Scene {
    // The world is handed pointers to the four members declared before it, so they must come first
    // and outlive it. Shapes and bodies come after the world and are destroyed before it, which is
    // why the destructor takes the bodies out by hand.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape floorShape{btVector3(10.0f, 0.5f, 1.0f)};
    btBoxShape triggerShape{btVector3(2.0f, 0.2f, 1.0f)};
    btBoxShape wallShape{btVector3(0.2f, 1.0f, 1.0f)};
    btBoxShape pusherShape{btVector3(0.3f, 0.5f, 1.0f)};
    btSphereShape ballShape{0.15f};
    btCollisionObject floor, wall, trigger;
    std::unique_ptr<btRigidBody> pusher;
    std::vector<std::unique_ptr<btRigidBody>> balls;  // the heap, then the sleepers

    Scene() {
        world.setGravity(btVector3(0, -9.81f, 0));
        floor.setCollisionShape(&floorShape);
        // The box reaches 0.5 above its centre at y = -0.5, so the floor's surface is y = 0.
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        // The mask leaves out the static group, so floor, wall and trigger form no pairs with one
        // another.
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        // The wall keeps the heap away from the sleepers.
        wall.setCollisionShape(&wallShape);
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(3.0f, 1.0f, 0)));
        world.addCollisionObject(&wall, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        trigger.setCollisionShape(&triggerShape);
        // Overlaps with the trigger are still found, but they push nothing.
        trigger.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
        trigger.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-1.5f, 1.2f, 0)));
        world.addCollisionObject(&trigger, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

        btVector3 inertia;
        ballShape.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kHeapBalls + kSleepers; ++i) {
            // Rows of ten, 0.31 apart for balls 0.30 wide, with every second row shifted by 0.05:
            // ball 13 is column 3 of row 1 and starts at (-2.02, 1.81). The sleepers start at
            // their resting height of 0.15, from x = 6 on.
            btVector3 at = i < kHeapBalls ? btVector3(-3.0f + 0.31f * (i % 10) + 0.05f * ((i / 10) % 2),
                                                      1.5f + 0.31f * (i / 10), 0)
                                          : btVector3(6.0f + 0.32f * (i - kHeapBalls), 0.15f, 0);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &ballShape, inertia);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
            info.m_friction = 0.5f;
            info.m_restitution = 0.3f;
            auto ball = std::make_unique<btRigidBody>(info);
            // Motion stays in the xy plane: no travel along z, and spin about z only.
            ball->setLinearFactor(btVector3(1, 1, 0));
            ball->setAngularFactor(btVector3(0, 0, 1));
            world.addRigidBody(ball.get());
            balls.push_back(std::move(ball));
        }

        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &pusherShape);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(8.5f, 0.5f, 0));
        pusher = std::make_unique<btRigidBody>(info);
        pusher->setCollisionFlags(pusher->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // The pusher stands still until step 300 and could otherwise be put to sleep; a sleeping
        // kinematic body does not wake the bodies it touches.
        pusher->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(pusher.get());
    }

    ~Scene() {
        // Done before any member is destroyed: otherwise the world's own destructor would walk a
        // list of bodies that are already gone.
        world.removeRigidBody(pusher.get());
        for (auto& b : balls) world.removeRigidBody(b.get());
        world.removeCollisionObject(&trigger);
        world.removeCollisionObject(&wall);
        world.removeCollisionObject(&floor);
    }

    // At step 180 one sleeper is woken where it lies, which wakes its island; from step 300 on the pusher
    // slides left into the sleepers.
    void Step(int step) {
        if (step == 180) balls[kHeapBalls]->activate();
        // The pusher's left face starts at x = 8.2 and the last sleeper ends near 6.79, so at 0.02
        // a step they meet after about 71 steps, near step 370 and well before the run ends at
        // 480.
        if (step >= 300) {
            btTransform t = pusher->getWorldTransform();
            t.setOrigin(t.getOrigin() - btVector3(0.02f, 0, 0));
            pusher->getMotionState() ? pusher->getMotionState()->setWorldTransform(t)
                                     : pusher->setWorldTransform(t);
        }
        // With a limit of 0 substeps Bullet takes the given time as one single step, so each call
        // advances a world by exactly kStep.
        world.stepSimulation(kStep, 0, kStep);
    }

    bool SleepersAsleep() const {
        for (int i = kHeapBalls; i < kHeapBalls + kSleepers; ++i)
            if (balls[i]->getActivationState() != ISLAND_SLEEPING) return false;
        return true;
    }
};

bool SameBits(const btVector3& a, const btVector3& b) {
    // Compares raw bytes, so even 0 and -0 differ, which == would let pass. Only x, y and z count;
    // the fourth scalar is padding here.
    return std::memcmp(&a[0], &b[0], 3 * sizeof(btScalar)) == 0;
}

TEST(BatchedDynamicsWorldTest, StepsEveryBodyToTheSameBitsAsBulletsOwnWorld) {
    auto bullet = std::make_unique<Scene<btDiscreteDynamicsWorld>>();
    auto batched = std::make_unique<Scene<engine::BatchedDynamicsWorld>>();
    int wakings = 0;  // the sleepers, from all asleep to not
    bool asleep = false;
    int mostContacts = 0;
    for (int step = 0; step < 480; ++step) {
        bullet->Step(step);
        batched->Step(step);
        // Both scenes add their balls in the same order, so index i is the same ball in each.
        // Comparing after every step stops at the first difference, before it spreads through the
        // heap.
        for (size_t i = 0; i < bullet->balls.size(); ++i) {
            const btRigidBody& a = *bullet->balls[i];
            const btRigidBody& b = *batched->balls[i];
            ASSERT_TRUE(SameBits(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()))
                << "ball " << i << " after step " << step;
            ASSERT_TRUE(SameBits(a.getLinearVelocity(), b.getLinearVelocity()))
                << "ball " << i << " step " << step;
            ASSERT_TRUE(SameBits(a.getAngularVelocity(), b.getAngularVelocity()))
                << "ball " << i << " step " << step;
            ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "ball " << i << " step " << step;
        }
        // Counts a change from all asleep to at least one awake. Here asleep still holds the
        // previous step's answer, so it must be updated after this line.
        if (asleep && !batched->SleepersAsleep()) ++wakings;
        asleep = batched->SleepersAsleep();
        int contacts = 0;
        for (int m = 0; m < batched->dispatcher.getNumManifolds(); ++m)
            contacts += batched->dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        mostContacts = std::max(mostContacts, contacts);
    }
    // The scene did what it is there for.
    EXPECT_EQ(wakings, 2) << "the sleepers fall asleep, are woken where they lie, sleep again, are pushed";
    EXPECT_GT(mostContacts, kHeapBalls) << "the heap never formed";
    // Bullet keeps at most 4 points in a manifold, so a quarter of the highest contact count is
    // the fewest manifolds that could carry it; the last step must still have more than that.
    EXPECT_GT(batched->dispatcher.getNumManifolds(), mostContacts / 4);
}

}  // namespace
