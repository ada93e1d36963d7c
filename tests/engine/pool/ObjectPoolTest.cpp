/*
 * Checks a pool of physics objects: when it builds, when it reuses, and what state a reused object
 * comes back in. The fixture's factory counts its calls in built, so a test can tell reuse from
 * building, while Hooks counts enable, disable and start calls on each object. Body counts and
 * positions after a step show that the physics world follows the pool.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/ObjectPool.h"
#include "support/AllocationCounter.h"
#include "support/LogSettingsGuard.h"

namespace {

using namespace engine;

struct Hooks : Component {
    int enables = 0, disables = 0, starts = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnStart() override { ++starts; }
};

struct ObjectPoolTest : ::testing::Test {
    Engine engine;
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();
    int built = 0;
    // The factory uses engine and built through this, so the pool is declared after both: members
    // are destroyed in reverse order, and the pool goes before what it uses.
    ObjectPool pool{[this] {
        ++built;
        GameObject* g = engine.CreateObject("Ball");
        g->AddComponent<Hooks>();
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
        g->AddComponent<SphereCollider>()->radius = 0.15f;
        engine.CreateObject("Body", &g->transform());  // a child, as real balls have
        return g;
    }};
    void Frame() { engine.Step(engine.time().FixedDeltaTime()); }
};

TEST_F(ObjectPoolTest, ReuseRunsEnableHooksAgainAndPlacesTheObjectFirst) {
    pool.Prewarm(2);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(pool.InactiveCount(), 2u);

    GameObject* a = pool.Spawn({1, 2, 0});
    GameObject* b = pool.Spawn({3, 4, 0}, AngleAxis(90, Vec3::Forward));
    GameObject* c = pool.Spawn({5, 6, 0});
    EXPECT_EQ(built, 3) << "two reused, one built";
    EXPECT_EQ(pool.ActiveCount(), 3u);
    EXPECT_TRUE(a->ActiveInHierarchy());
    EXPECT_EQ(b->transform().Position(), Vector3(3, 4, 0));
    EXPECT_NEAR(b->transform().EulerAngles().z, 90.0f, 1e-3f);
    auto* hooks = a->GetComponent<Hooks>();
    EXPECT_EQ(hooks->enables, 2) << "enabled once when built, again when spawned";

    // A speed to lose, so that the zero velocity after the next Spawn proves a reset.
    a->GetComponent<Rigidbody>()->SetVelocity({0, 5, 0});
    Frame();
    EXPECT_TRUE(pool.Despawn(a));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(pool.Despawn(a)) << "already back";
    // Once when Prewarm put it away and once for the Despawn; the refused second call must not run
    // the hook again.
    EXPECT_EQ(hooks->disables, 2);

    // All prewarmed objects were handed out above, so a is the only one waiting.
    GameObject* again = pool.Spawn({7, 8, 0});
    EXPECT_EQ(again, a) << "the waiting object comes back";
    EXPECT_EQ(hooks->enables, 3);
    EXPECT_EQ(hooks->starts, 1) << "the first-frame hook runs once in an object's life";
    EXPECT_EQ(a->GetComponent<Rigidbody>()->Velocity(), Vector3(0.0f)) << "fresh velocity";
    // If the body had stayed behind, this step would write its old position back over x = 7.
    Frame();
    EXPECT_NEAR(a->transform().Position().x, 7.0f, 1e-4f) << "its body moved with it";
    (void)c;
}

TEST_F(ObjectPoolTest, DespawnIsTolerantAndDespawnAllBringsEveryoneBack) {
    GameObject* stranger = engine.CreateObject("Stranger");
    EXPECT_FALSE(pool.Despawn(stranger));
    EXPECT_TRUE(stranger->ActiveSelf()) << "not ours: left alone";
    EXPECT_FALSE(pool.Despawn(nullptr));

    std::vector<GameObject*> out;
    for (int i = 0; i < 5; ++i) out.push_back(pool.Spawn({float(i), 0, 0}));
    // Destroyed behind the pool's back, so DespawnAll has to skip it and only four objects return.
    engine.DestroyImmediate(out[2]);  // destroyed elsewhere: forgotten
    pool.DespawnAll();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_EQ(pool.InactiveCount(), 4u);
    // The destroyed object is still in the list, hence the IsAlive check.
    for (GameObject* g : out)
        if (g->IsAlive()) {
            EXPECT_FALSE(g->ActiveSelf());
        }
    EXPECT_EQ(world.BodyCount(), 0u) << "despawned bodies left the physics world";
    EXPECT_FALSE(pool.Owns(out[2]));
    EXPECT_TRUE(pool.Owns(out[0]));

    for (int i = 0; i < 5; ++i) pool.Spawn({0, float(i), 0});
    // Five from the first round plus one more: 5 + 1 = 6.
    EXPECT_EQ(built, 6) << "four reused, one built for the destroyed one";
    EXPECT_EQ(world.BodyCount(), 5u);
}

TEST_F(ObjectPoolTest, ReusingAnObjectAllocatesNothing) {
    // One full cycle lets every buffer reach its size.
    for (int i = 0; i < 8; ++i) pool.Spawn({float(i), 1, 0});
    Frame();
    pool.DespawnAll();
    Frame();

    // Three rounds of eight spawns, with the physics steps between them included in the count.
    // Everything that grows must have grown in the cycle above.
    const long before = AllocationCount();
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 8; ++i) pool.Spawn({float(i), 1, 0});
        Frame();
        pool.DespawnAll();
        Frame();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(built, 8);
}

TEST_F(ObjectPoolTest, NoFactoryOrAFailingFactoryIsReported) {
    LogCapture log;
    testing_support::LogSettingsGuard logSettings;
    Log::SetConsoleEnabled(false);
    ObjectPool empty;
    EXPECT_EQ(empty.Spawn({0, 0, 0}), nullptr);
    EXPECT_TRUE(log.Contains("no factory"));
    // The cast gives the lambda the return type GameObject*; a bare nullptr would make it
    // std::nullptr_t.
    ObjectPool failing([] { return static_cast<GameObject*>(nullptr); });
    EXPECT_EQ(failing.Spawn({0, 0, 0}), nullptr);
    // A different message from the one above, so the earlier failure cannot satisfy this check.
    EXPECT_TRUE(log.Contains("built no object"));
}

}  // namespace
