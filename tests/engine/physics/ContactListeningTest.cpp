// Contacts are followed only for bodies whose objects hear them, and a listener added late is found.
#include <gtest/gtest.h>

#include "engine/core/ComponentHooks.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

struct Silent : Component {
    void OnUpdate() override {}
};
struct HearsTriggers : Component {
    void OnTriggerEnter(Collider&) override {}
};
// Overrides it cannot name from outside still count.
class HearsPrivately : public Component {
    void OnCollisionEnter(const Collision&) override {}
};
struct InheritsHearing : Recorder {};

TEST(ComponentHooksTest, OverridesAreReadOffTheType) {
    EXPECT_EQ(HooksOverriddenBy<Silent>(), kHookUpdate);
    EXPECT_EQ(HooksOverriddenBy<HearsTriggers>(), kHookTriggerEnter);
    EXPECT_EQ(HooksOverriddenBy<HearsPrivately>(), kHookCollisionEnter);
    EXPECT_EQ(HooksOverriddenBy<InheritsHearing>(), kHookContacts);
    EXPECT_EQ(HooksOverriddenBy<BoxCollider>() & kHookContacts, 0);
}

TEST_F(PhysicsFixture, PairsWithoutAListenerAreNotFollowed) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 1});
    GameObject* a = Ball("A", {-1.0f, 0.15f, 0});
    GameObject* b = Ball("B", {1.0f, 0.15f, 0});
    a->AddComponent<Silent>();
    Run(0.5f);
    EXPECT_EQ(world.TouchingPairCount(), 0u) << "nobody hears contacts: nothing is followed";

    // A listener joining a ball already resting hears its pair at the next step; the other ball's pair
    // with the floor stays unfollowed.
    auto* rec = a->AddComponent<Recorder>();
    Run(0.1f);
    EXPECT_EQ(world.TouchingPairCount(), 1u);
    ASSERT_EQ(rec->collisions.size(), 1u);
    EXPECT_EQ(rec->collisions[0].gameObject->Name(), "Floor");

    // Once the only listening body leaves, the pass stops.
    engine.Destroy(a);
    Run(0.1f);
    EXPECT_EQ(world.TouchingPairCount(), 0u);
    EXPECT_NEAR(b->transform().Position().y, 0.15f, 0.01f);
}

TEST_F(PhysicsFixture, ListenersAddedLateOnABodyOrItsChildColliderAreHeard) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 1});
    // A body whose collider sits on a child: a listener on either object hears the child's contacts.
    for (bool onChild : {false, true}) {
        SCOPED_TRACE(onChild ? "listener on the child" : "listener on the body");
        GameObject* body = engine.CreateObject("Body");
        body->transform().SetPosition({onChild ? 2.0f : -2.0f, 1.5f, 0});
        body->AddComponent<Rigidbody>();
        GameObject* foot = engine.CreateObject("Foot", &body->transform());
        auto* capsule = foot->AddComponent<CapsuleCollider>();
        capsule->radius = 0.2f;
        capsule->height = 0.6f;
        capsule->Refresh();
        auto* rec = (onChild ? foot : body)->AddComponent<Recorder>();
        Run(1.5f);
        ASSERT_EQ(rec->collisions.size(), 1u);
        EXPECT_EQ(rec->collisions[0].gameObject->Name(), "Floor");
    }
}

TEST_F(PhysicsFixture, TriggersHeardOnlyByTheBallStillReport) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {2, 0.2f, 1}, /*trigger=*/true);
    gate->AddComponent<Silent>();
    GameObject* ball = Ball("Ball", {0, 1.0f, 0});
    auto* rec = ball->AddComponent<Recorder>();
    Run(1.0f);
    ASSERT_EQ(rec->triggers.size(), 1u);
    EXPECT_EQ(rec->triggers[0], gate->GetComponent<Collider>());
}

}  // namespace
}  // namespace physics_test
