/*
 * Checks coroutine routines that a component starts and the engine resumes frame by frame.
 * StartRoutine runs the body to its first wait within the call; after that each Step resumes the
 * routines whose wait is over. Bodies write to a log, so the expectations show both the frame and
 * the order of resumption. Handles serve to stop a routine, to wait for it and to ask whether it
 * still runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

class Host : public Component {};

struct RoutineTest : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    Host* host = nullptr;
    void SetUp() override {
        host = engine.CreateObject("Host")->AddComponent<Host>();
        // The first frame passes here, so the frame counts in the tests begin after it.
        engine.Step(1.0f / 60.0f);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60.0f);
    }
};

// Parameters are copied into the coroutine's frame, so the log is passed as a pointer to a vector
// that outlives the routine.
Routine Waits(std::vector<std::string>* log, float scaled, float real) {
    log->push_back("begin");
    co_await WaitForSeconds(scaled);
    log->push_back("scaled");
    co_await WaitForSecondsRealtime(real);
    log->push_back("real");
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOnTime) {
    host->StartRoutine(Waits(&log, 1.0f, 0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    // 59 frames make 0.983 s, just short of the one second wait.
    Frames(59);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 60 frames of 1/60 s: one second
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "scaled"}));
    Frames(30);
    EXPECT_EQ(log.back(), "real");
}

// Sleepers wake on their deadline whatever order they fell asleep in, and the routines resumed in one
// frame run in the order they were started, sleepers just woken among those awake every frame.
TEST_F(RoutineTest, SleepersWakeOnTimeAndResumeInStartOrder) {
    // The coroutine lambdas here capture nothing and take their state as parameters, because
    // captures stay in the closure and are not copied into the coroutine's frame.
    auto napper = [](std::vector<std::string>* l, std::string name, float first, float then) -> Routine {
        co_await WaitForSeconds(first);
        l->push_back(name + "1");
        co_await WaitForSecondsRealtime(then);
        l->push_back(name + "2");
    };
    auto ticker = [](std::vector<std::string>* l) -> Routine {
        while (true) {
            co_await NextFrame();
            l->push_back("t");
        }
    };
    auto frame = [&] {
        log.clear();
        Frames(1);
        return log;
    };
    using Log = std::vector<std::string>;
    host->StartRoutine(napper(&log, "a", 0.5f, 0.25f));
    RoutineHandle tick = host->StartRoutine(ticker(&log));
    RoutineHandle stopped = host->StartRoutine(napper(&log, "x", 0.1f, 0.0f));
    host->StartRoutine(napper(&log, "b", 0.25f, 0.0f));  // falls asleep after a, wakes first
    host->StartRoutine(napper(&log, "c", 0.49f, 0.0f));  // wakes in a's frame, ahead of it in time
    host->StartRoutine(napper(&log, "z", 0.0f, 0.0f));   // a zero wait: over by the next frame
    host->StopRoutine(stopped);
    // The first zero wait of z ends in the first frame, and its second one takes a further frame.
    // Nothing of x shows up, as it was stopped before any frame ran.
    EXPECT_EQ(frame(), (Log{"t", "z1"}));
    EXPECT_EQ(frame(), (Log{"t", "z2"}));
    Frames(12);  // 14 frames: 0.233 s
    // Frame 15 is at 0.25 s, the deadline of b.
    EXPECT_EQ(frame(), (Log{"t", "b1"}));
    EXPECT_EQ(frame(), (Log{"t", "b2"}));
    Frames(13);  // 29 frames: 0.483 s
    // Frame 30 is at 0.5 s. The 0.49 s deadline of c falls between frames 29 and 30, so both wake
    // here, and start order puts a before the ticker and c after it.
    EXPECT_EQ(frame(), (Log{"a1", "t", "c1"}));
    EXPECT_EQ(frame(), (Log{"t", "c2"}));
    Frames(12);
    EXPECT_EQ(frame(), (Log{"t"}));
    // Frame 45, at 0.75 s.
    EXPECT_EQ(frame(), (Log{"a2", "t"}));  // a quarter second after a1
    host->StopRoutine(tick);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsOnly) {
    host->StartRoutine(Waits(&log, 0.5f, 0.0f));
    // The closure is a temporary that is gone after this statement while the routine lives on.
    // That works because it captures nothing.
    Routine realOnly = [](std::vector<std::string>* l) -> Routine {
        co_await WaitForSecondsRealtime(0.5f);
        l->push_back("realOnly");
    }(&log);
    host->StartRoutine(std::move(realOnly));
    engine.time().SetTimeScale(0.0f);
    // Two seconds of real time with the scaled clock standing still.
    Frames(120);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "realOnly"}));
    engine.time().SetTimeScale(1.0f);
    // 30 frames for the 0.5 s scaled wait and one more for the zero real wait behind it.
    Frames(31);
    EXPECT_EQ(log.back(), "real");
}

TEST_F(RoutineTest, NestedRoutinesAndWaitingOnHandles) {
    auto child = [](std::vector<std::string>* l) -> Routine {
        l->push_back("child-begin");
        co_await NextFrame();
        l->push_back("child-end");
    };
    auto instant = [](std::vector<std::string>* l) -> Routine {
        l->push_back("instant");
        co_return;
    };
    auto parent = [&](std::vector<std::string>* l) -> Routine {
        co_await instant(l);  // finishes without waiting: the parent goes straight on
        l->push_back("after-instant");
        co_await child(l);
        l->push_back("parent-end");
    };
    RoutineHandle h = host->StartRoutine(parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"instant", "after-instant", "child-begin"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    // The end of the child resumes the parent within the same frame, so one frame is enough for
    // both.
    EXPECT_EQ(log.back(), "parent-end");
    EXPECT_FALSE(h.IsRunning());

    auto waiter = [](RoutineHandle other, std::vector<std::string>* l) -> Routine {
        co_await other;
        l->push_back("other-done");
    };
    RoutineHandle slow = host->StartRoutine(Waits(&log, 0.1f, 0.0f));
    host->StartRoutine(waiter(slow, &log));
    // The awaited routine needs six frames for 0.1 s and one for its zero wait; ten leave room for
    // the waiter to notice.
    Frames(10);
    EXPECT_EQ(log.back(), "other-done");
}

TEST_F(RoutineTest, StopOneStopAllAndConditions) {
    bool flag = false;
    // Reaches the flag through its closure, which must therefore stay in scope while the routine
    // waits; as a local of the test it does.
    auto until = [&](std::vector<std::string>* l) -> Routine {
        co_await WaitUntil([&] { return flag; });
        l->push_back("until");
    };
    RoutineHandle a = host->StartRoutine(Waits(&log, 0.1f, 0.0f));
    host->StartRoutine(until(&log));
    host->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    Frames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    flag = true;
    Frames(1);
    EXPECT_EQ(log.back(), "until");

    host->StartRoutine(Waits(&log, 0.1f, 0.0f));
    host->StartRoutine(Waits(&log, 0.1f, 0.0f));
    // Just the two new ones: the first routine was stopped and the conditional one has finished.
    EXPECT_EQ(engine.routines().RunningCount(), 2u);
    host->StopAllRoutines();
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    struct Counter : Component {
        int ticks = 0;
        Routine Tick() {
            while (true) {
                ++ticks;  // touches the component: must never run once it is gone
                co_await NextFrame();
            }
        }
    };
    GameObject* g = engine.CreateObject("G");
    auto* c = g->AddComponent<Counter>();
    RoutineHandle h = c->StartRoutine(c->Tick());
    Frames(3);
    // One tick inside StartRoutine, then one for each of the three frames.
    EXPECT_EQ(c->ticks, 4);
    g->SetActive(false);  // deactivating stops the routines of its components
    EXPECT_FALSE(h.IsRunning());
    g->SetActive(true);
    // Reactivating does not bring the stopped routine back, so a new one is started to be ended by
    // the destroy.
    h = c->StartRoutine(c->Tick());
    engine.Destroy(g);
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDestroyItsOwner) {
    struct SelfStop : Component {
        RoutineHandle self;
        int after = 0;
        Routine Run() {
            co_await NextFrame();
            // Does not end the body on the spot: it goes on to its next wait, so the destroy below
            // still runs, as the final lookup of "G" shows.
            StopRoutine(self);
            engine().DestroyImmediate(&gameObject());
            co_await NextFrame();
            ++after;
        }
    };
    GameObject* g = engine.CreateObject("G");
    auto* s = g->AddComponent<SelfStop>();
    // The handle is stored only after StartRoutine returns. The wait at the top of Run makes sure
    // the body does not read it earlier.
    s->self = s->StartRoutine(s->Run());
    Frames(3);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    EXPECT_EQ(engine.Find("G"), nullptr);
}

TEST_F(RoutineTest, ExceptionsEndTheRoutineOnly) {
    auto thrower = [](std::vector<std::string>* l) -> Routine {
        co_await NextFrame();
        l->push_back("before");
        throw std::runtime_error("boom");
    };
    RoutineHandle h = host->StartRoutine(thrower(&log));
    // The throw happens inside the first of these frames and must not escape from Step, or the
    // test would fail here.
    Frames(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
}

}  // namespace
