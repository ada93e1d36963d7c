/*
 * Checks how an engine finds its systems by type. The tests add systems, keep the references that
 * adding returns and compare their addresses with what a lookup gives, so a match means the same
 * object and not an equal one. Lookups are repeated after a miss, after later additions and across
 * two engines, where a remembered answer could be stale.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

using namespace engine;

namespace {

struct Base : EngineSystem {};
struct Counted final : Base {
    explicit Counted(int n = 0) : id(n) {}
    int id;
    int updates = 0;
    void OnUpdate() override { ++updates; }
};
struct Other final : EngineSystem {};

TEST(SystemLookup, GetFindsTheFirstSystemThatIsATypeOrNothing) {
    Engine engine;
    EXPECT_EQ(engine.GetSystem<Other>(), nullptr);
    Counted& first = engine.AddSystem<Counted>(1);
    // A second system of the same type must not take the first one's place in lookups.
    engine.AddSystem<Counted>(2);
    EXPECT_EQ(engine.GetSystem<Counted>(), &first);
    EXPECT_EQ(engine.GetSystem<Base>(), &first) << "a base class finds it too";
    EXPECT_EQ(engine.GetSystem<Other>(), nullptr) << "still absent when other systems were added";
    Other& other = engine.AddSystem<Other>();
    EXPECT_EQ(engine.GetSystem<Other>(), &other) << "found once added, though it was missed before";
    EXPECT_EQ(engine.GetSystem<Counted>(), &first);
}

TEST(SystemLookup, GetOrAddAddsOnFirstUseOnly) {
    Engine engine;
    Counted& added = engine.GetOrAddSystem<Counted>(7);
    EXPECT_EQ(added.id, 7);
    EXPECT_EQ(&engine.GetOrAddSystem<Counted>(8), &added) << "the arguments count only when it is added";
    EXPECT_EQ(engine.GetSystem<Base>(), &added);
    engine.Step(0.02f);
    EXPECT_EQ(added.updates, 1) << "an added system runs with the frame";
}

TEST(SystemLookup, EachEngineFindsItsOwn) {
    Engine a;
    Other& inA = a.AddSystem<Other>();
    EXPECT_EQ(a.GetSystem<Other>(), &inA);
    {
        Engine b;
        EXPECT_EQ(b.GetSystem<Other>(), nullptr) << "what engine a found is not engine b's";
        Other& inB = b.GetOrAddSystem<Other>();
        EXPECT_NE(&inA, &inB);
        EXPECT_EQ(b.GetSystem<Other>(), &inB);
        EXPECT_EQ(a.GetSystem<Other>(), &inA);
    }
    // b has been destroyed by now, and its end must not disturb what a finds.
    EXPECT_EQ(a.GetSystem<Other>(), &inA);
}

}  // namespace
