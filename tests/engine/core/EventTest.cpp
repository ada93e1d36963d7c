/*
 * Checks in what order an event calls its receivers, how entries are removed, and what happens
 * when subscriptions change or a receiver dies between or during broadcasts. Receivers append text
 * to a shared vector or count their hits, so each expectation shows which calls were made and,
 * with the vector, their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

using namespace engine;

namespace {

// Writes through a pointer to a vector it does not own, so several listeners can share one log and
// their relative order shows.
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
    EXPECT_FALSE(e.Remove(h1));
    e.Invoke(3);
    EXPECT_EQ(out.back(), "m3");
    EXPECT_TRUE(e.Remove(h2));
}

TEST(EventTest, ChangesDuringABroadcastApplyFromTheNextOne) {
    std::vector<std::string> out;
    Event<> e;
    // Declared ahead of the lambda that captures it by reference: the handle exists only once Add
    // has returned, and the lambda first reads it later, during Invoke.
    EventHandle self;
    self = e.Add([&] {
        out.push_back("self");
        e.Remove(self);                         // remove itself while running
        e.Add([&] { out.push_back("late"); });  // add during the broadcast
    });
    e.Add([&] { out.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(out, (std::vector<std::string>{"self", "second"}));
    out.clear();
    e.Invoke();
    // One "late" and no more, because the lambda that adds it removed itself during its single
    // run.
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

}  // namespace
