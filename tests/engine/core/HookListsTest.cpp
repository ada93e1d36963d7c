// Each per-frame hook visits only the components whose type overrides it, in priority order, and
// components enabled or removed while a hook runs are handled as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

struct Journal : Component {
    explicit Journal(std::string n, int o = 0) : name(std::move(n)), order(o) {}
    int ExecutionOrder() const override { return order; }
    void Note(const char* hook) { g_calls.push_back(name + ":" + hook); }
    std::string name;
    int order;
};
struct UpdatesOnly : Journal {
    using Journal::Journal;
    void OnUpdate() override { Note("update"); }
};
struct LateOnly : Journal {
    using Journal::Journal;
    void OnLateUpdate() override { Note("late"); }
};
struct FixedAndLate : Journal {
    using Journal::Journal;
    void OnFixedUpdate() override { Note("fixed"); }
    void OnLateUpdate() override { Note("late"); }
};
// An override the engine cannot name still runs.
class HiddenUpdate : public Journal {
public:
    using Journal::Journal;

private:
    void OnUpdate() override { Note("update"); }
};
// Inherits its parent's override.
struct UpdatesToo : UpdatesOnly {
    using UpdatesOnly::UpdatesOnly;
};
// Turns components on and off from inside a hook.
struct Switcher : Journal {
    using Journal::Journal;
    Component* disable = nullptr;
    Component* enable = nullptr;
    void OnUpdate() override {
        Note("update");
        if (disable) disable->SetEnabled(false);
        if (enable) enable->SetEnabled(true);
    }
};

struct HookListsTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        g_calls.clear();
        engine.time().SetFixedDeltaTime(1.0f / 60.0f);
    }
    template <class T>
    T* Make(const char* name, int order = 0) {
        return engine.CreateObject(name)->AddComponent<T>(name, order);
    }
};

TEST_F(HookListsTest, EachHookVisitsItsOverridersInPriorityOrder) {
    Make<LateOnly>("late", -5);
    Make<UpdatesOnly>("update", 3);
    Make<FixedAndLate>("fixedLate", 0);
    Make<Journal>("none", -10);
    Make<HiddenUpdate>("hidden", 1);
    Make<UpdatesToo>("inherited", 2);
    engine.Step(1.0f / 60.0f);
    const std::vector<std::string> want = {"fixedLate:fixed", "hidden:update", "inherited:update",
                                           "update:update",   "late:late",     "fixedLate:late"};
    EXPECT_EQ(g_calls, want);
}

TEST_F(HookListsTest, ComponentsSwitchedDuringAHookJoinNextTimeOrStopAtOnce) {
    auto* first = Make<Switcher>("switch", 0);
    auto* later = Make<UpdatesOnly>("later", 5);
    auto* waiting = Make<LateOnly>("waiting", 1);
    waiting->SetEnabled(false);
    first->disable = later;
    first->enable = waiting;
    engine.Step(1.0f / 60.0f);
    // "later" was switched off before its turn; "waiting" was switched on but starts next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"switch:update"}));

    g_calls.clear();
    first->disable = nullptr;
    first->enable = later;
    engine.Step(1.0f / 60.0f);
    // "later", started before, is back on during the update hook: it waits for the next one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"switch:update", "waiting:late"}));
    g_calls.clear();
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"switch:update", "later:update", "waiting:late"}));
}

TEST_F(HookListsTest, TheListsFollowComponentsTakenAway) {
    auto* first = Make<UpdatesOnly>("first", 0);
    Make<LateOnly>("late", 1);
    Make<UpdatesOnly>("last", 2);
    engine.Step(1.0f / 60.0f);
    first->SetEnabled(false);
    // The frame after the gap is closed as well as the one with it.
    for (int frame = 0; frame < 2; ++frame) {
        g_calls.clear();
        engine.Step(1.0f / 60.0f);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"last:update", "late:late"})) << "frame " << frame;
    }
    // A destroyed object runs out its frame and is gone from the next.
    engine.Destroy(&Make<UpdatesOnly>("gone", 3)->gameObject());
    g_calls.clear();
    engine.Step(1.0f / 60.0f);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"last:update", "gone:update", "late:late", "last:update",
                                                 "late:late"}));
}

}  // namespace
