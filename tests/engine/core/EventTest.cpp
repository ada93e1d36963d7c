/*
 * Covers how Event keeps and calls its handlers: in the order added, with duplicates allowed, and
 * with changes made inside a broadcast taking effect from the next one. Handlers are added by
 * receiver and method, as plain lambdas, as lambdas tied to an owning component, or through a
 * Subscription that removes its entry when it ends. Most tests append to a string list, so one
 * comparison checks both who was called and in what order, and Count shows what is still stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"

using namespace engine;

namespace {

// Several listeners write to one list through the shared pointer, so calls to different receivers
// appear in their true order. Listener "a" given 1 writes "a1" from OnValue and "aother1" from
// OnOther.
struct Listener {
    std::vector<std::string>* out;
    std::string name;
    void OnValue(int v) { out->push_back(name + std::to_string(v)); }
    void OnOther(int v) { out->push_back(name + "other" + std::to_string(v)); }
};

TEST(EventTest, MulticastRules) {
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    Event<int> e;
    e.Add(&a, &Listener::OnValue);
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnOther);
    e.Add(&a, &Listener::OnValue);  // twice: called twice
    e.Invoke(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "aother1", "a1"}));

    // Removal takes out the most recent entry with the same receiver and method.
    out.clear();
    // Receiver a has OnValue as its first and fourth entries. The order a2, b2, aother2 shows the
    // fourth went; taking the first would have left b2, aother2, a2.
    EXPECT_TRUE(e.Remove(&a, &Listener::OnValue));
    e.Invoke(2);
    EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2", "aother2"}));
    EXPECT_FALSE(e.Remove(&b, &Listener::OnOther)) << "not there: nothing happens";
    EXPECT_EQ(e.Count(), 3u);

    // Lambdas come out by their handle only.
    out.clear();
    EventHandle h1 = e.Add([&](int v) { out.push_back("l" + std::to_string(v)); });
    EventHandle h2 = e.Add([&](int v) { out.push_back("m" + std::to_string(v)); });
    EXPECT_TRUE(e.Remove(h1));
    // A handle is spent once its entry is gone, and using it again reports false.
    EXPECT_FALSE(e.Remove(h1));
    e.Invoke(3);
    EXPECT_EQ(out.back(), "m3");
    EXPECT_TRUE(e.Remove(h2));
}

TEST(EventTest, ChangesDuringABroadcastApplyFromTheNextOne) {
    std::vector<std::string> out;
    Event<> e;
    EventHandle self;
    // The handle is declared before this assignment because the lambda captures it by reference
    // and reads it only when called, after Add has returned.
    self = e.Add([&] {
        out.push_back("self");
        e.Remove(self);                         // remove itself while running
        e.Add([&] { out.push_back("late"); });  // add during the broadcast
    });
    e.Add([&] { out.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"self", "second"}));
    out.clear();
    // The first handler is gone by now, so no further "late" handler is added and the one from the
    // first broadcast runs once.
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"second", "late"}));
}

TEST(EventTest, DestroyedComponentReceiversAreSkipped) {
    struct Receiver : Component {
        int hits = 0;
        void Hit() { ++hits; }
    };
    Engine engine;
    auto* r = engine.CreateObject("R")->AddComponent<Receiver>();
    Event<> e;
    e.Add(r, &Receiver::Hit);
    e.Invoke();
    EXPECT_EQ(r->hits, 1);
    engine.DestroyImmediate(&r->gameObject());
    e.Invoke();  // r's memory is still held until the frame ends; it must not be called
    EXPECT_EQ(r->hits, 1);
}

TEST(EventTest, SubscriptionsEndThemselves) {
    std::vector<std::string> out;
    Listener a{&out, "a"};
    Event<int> e;
    {
        Subscription member = e.Subscribe(&a, &Listener::OnValue);
        Subscription lambda = e.Subscribe([&](int v) { out.push_back("l" + std::to_string(v)); });
        e.Add(&a, &Listener::OnOther);  // by hand, outlives the scope
        EXPECT_TRUE(member.Active());
        e.Invoke(1);
        EXPECT_EQ(out, (std::vector<std::string>{"a1", "l1", "aother1"}));

        // Reassigning ends the old subscription first; moving hands it over without ending it.
        member = e.Subscribe(&a, &Listener::OnValue);
        Subscription moved = std::move(lambda);
        EXPECT_FALSE(lambda.Active());
        EXPECT_TRUE(moved.Active());
        // The three are the moved lambda, the OnOther entry added by hand and the new OnValue
        // entry.
        EXPECT_EQ(e.Count(), 3u);
        out.clear();
        e.Invoke(2);
        EXPECT_EQ(out, (std::vector<std::string>{"l2", "aother2", "a2"}));
    }
    EXPECT_EQ(e.Count(), 1u) << "both subscriptions ended with their scope";

    // Removing by receiver and method also takes a subscribed entry; ending it afterwards is a no-op.
    Subscription s = e.Subscribe(&a, &Listener::OnOther);
    // OnOther is now stored twice, once by hand and once through the subscription, and removal
    // starts from the most recent.
    EXPECT_TRUE(e.Remove(&a, &Listener::OnOther));
    EXPECT_FALSE(s.Active()) << "the most recent entry went, which is the subscribed one";
    s.End();
    EXPECT_EQ(e.Count(), 1u) << "ending it again takes nothing else";
}

TEST(EventTest, SubscriptionOutlivingItsEventEndsQuietly) {
    Subscription s;
    {
        Event<> e;
        // The subscription lives in the outer scope, so the event is destroyed first and the
        // subscription has to notice that by itself.
        s = e.Subscribe([] {});
        EXPECT_TRUE(s.Active());
    }
    EXPECT_FALSE(s.Active());
    s.End();  // the event is gone: nothing to touch
}

TEST(EventTest, EndingASubscriptionDuringABroadcastAppliesFromTheNextOne) {
    std::vector<std::string> out;
    Event<> e;
    Subscription first, second;
    first = e.Subscribe([&] {
        out.push_back("first");
        // Ending a handler that has not had its turn does not stop it in this broadcast, so
        // "second" is still recorded. This differs from a destroyed component, whose handlers are
        // skipped.
        second.End();
        first.End();
    });
    second = e.Subscribe([&] { out.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"first", "second"}));
    e.Invoke();
    // The size is still 2 from the first broadcast, so the second one called nothing.
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, OwnedLambdasAreSkippedOnceTheOwnerIsGoneAndDroppedOnTheNextAdd) {
    struct Owner : Component {};
    Engine engine;
    auto* owner = engine.CreateObject("Owner")->AddComponent<Owner>();
    Event<> e;
    int owned = 0, subscribed = 0, free = 0;
    e.Add(*owner, [&] { ++owned; });
    Subscription s = e.Subscribe(*owner, [&] { ++subscribed; });
    e.Add([&] { ++free; });
    e.Invoke();
    // From here the owner's plain and subscribed lambdas are both passed over, leaving their
    // counts at 1, while the ownerless one reaches 2.
    engine.DestroyImmediate(&owner->gameObject());
    e.Invoke();
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(subscribed, 1);
    EXPECT_EQ(free, 2);
    EXPECT_EQ(e.Count(), 3u) << "skipped, not yet dropped";
    // Adding is what clears out the dead entries: 3 stored, less the owner's 2, plus this one
    // gives 2.
    e.Add([] {});
    EXPECT_EQ(e.Count(), 2u) << "the owner's two handlers were dropped";
    EXPECT_FALSE(s.Active());
}

}  // namespace
