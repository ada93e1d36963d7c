/*
 * Steps an Animator through fixed time slices and checks its state changes, observers, timed
 * events, tracks and default state. The fixture gives one object a looping Idle and a half-second
 * Spawn that leads on to Idle, with a recorder that writes Spawn's enters and exits into a list
 * the tests compare. Play changes state at once, while state time and the events and tracks that
 * hang on it move on with engine.Step, so tests set up a state before playing it and then step.
 * The method invoker and the type registry are reached statically, not through the test's own
 * engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A component with a number a track can drive, and a field that is not a number.
struct Pump : Component {
    float factor = 0.0f;
    std::string label;
};

// Registered as a type but never added to Body, which gives the number track a known component
// that its object lacks.
struct Valve : Component {
    float opening = 0.0f;
};

// The list is borrowed, so it must outlive every callback. lastNormalized keeps the value of the
// latest update and is not reset on enter.
struct Recorder : AnimatorStateObserver {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { log->push_back("enter " + s.name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override { log->push_back("exit " + s.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override { lastNormalized = s.normalizedTime; }
    float lastNormalized = 0.0f;
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        tube = engine.CreateObject("Tube");
        animator = tube->AddComponent<Animator>();
        animator->AddState("Idle", 1.0f, true);
        AnimatorState& spawn = animator->AddState("Spawn", 0.5f);
        spawn.speedParameter = "Speed";
        spawn.nextState = "Idle";
        recorder = std::make_shared<Recorder>(&events);
        // Only Spawn is observed here, so entering or leaving Idle adds nothing to events.
        animator->AddObserver("Spawn", recorder);
        animator->SetFloat("Speed", 1.0f);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    Engine engine;
    GameObject* tube = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> events;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(AnimatorTest, StateEndsAfterItsLengthOverTheSpeedParameter) {
    // Table: speed parameter -> frames until the exit observer hears the end.
    struct Case {
        float speed;
        // The length is divided by the speed: 0.5 s at speed 2 is 0.25 s, or 15 frames of 1/60 s.
        int frames;
    } cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
    for (const Case& c : cases) {
        events.clear();
        animator->SetFloat("Speed", c.speed);
        // Each pass ends in Idle, so this is a real entry; replaying a state that is still current
        // would log no enter.
        ASSERT_TRUE(animator->Play("Spawn"));
        EXPECT_EQ(events, std::vector<std::string>{"enter Spawn"});
        int frames = 0;
        // The cap turns a state that never ends into a failed check instead of a hang.
        while (animator->IsInState("Spawn") && frames < 500) {
            engine.Step(kDt);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1) << "speed " << c.speed;
        EXPECT_EQ(events.back(), "exit Spawn");
        EXPECT_EQ(animator->CurrentStateName(), "Idle");
    }
}

TEST_F(AnimatorTest, PlayingTheCurrentStateRestartsItInPlaceAndUnknownStatesAreRefused) {
    animator->Play("Spawn");
    Steps(5);
    // Asked again mid-way (a spawn requested during the spawn animation): it starts over, and the
    // state is left once, at its end.
    animator->Play("Spawn");
    EXPECT_EQ(events, std::vector<std::string>{"enter Spawn"});
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.0f);
    // With the 5 frames before the restart this makes 34, past Spawn's 30, so still being in Spawn
    // proves the time went back to zero.
    Steps(29);
    EXPECT_TRUE(animator->IsInState("Spawn")) << "the restart runs the whole length again";
    // That makes 31 frames since the restart, one to spare for rounding in the summed steps.
    Steps(2);
    EXPECT_EQ(events, (std::vector<std::string>{"enter Spawn", "exit Spawn"}));
    // Another state is still left and entered as usual.
    animator->Play("Spawn");
    // The Play before this logged a new enter, so an exit at the end of the list has to come from
    // this call.
    animator->Play("Idle");
    EXPECT_EQ(events.back(), "exit Spawn");
    LogCapture log;
    EXPECT_FALSE(animator->Play("Shoot"));
    EXPECT_TRUE(log.Contains("no state \"Shoot\""));
    EXPECT_TRUE(log.Contains("Tube"));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // unchanged
}

TEST_F(AnimatorTest, HeldStateReportsNormalizedTimePastOne) {
    AnimatorState& vanish = animator->AddState("Vanish", 0.25f);
    vanish.observers.push_back(recorder);
    animator->Play("Vanish");
    // Thirty frames are 0.5 s, twice the state's length, so a time held at the end or running on
    // both pass, but a lap back to zero does not.
    Steps(30);
    EXPECT_EQ(animator->CurrentStateName(), "Vanish");  // no next state: holds
    EXPECT_GE(recorder->lastNormalized, 1.0f);
    EXPECT_GE(animator->NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassInOrderAndCanPlayOtherStates) {
    std::vector<std::string> calls;
    AnimatorState* spawn = animator->FindState("Spawn");
    // Event times are seconds into the state, not fractions: 0.5 is the very end of Spawn, and
    // events at both ends must fire.
    spawn->events.push_back({0.0f, "", [&] { calls.push_back("start"); }});
    spawn->events.push_back({0.25f, "", [&] { calls.push_back("mid"); }});
    spawn->events.push_back({0.5f, "", [&] { calls.push_back("end"); }});
    animator->Play("Spawn");
    Steps(40);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "mid", "end"}));
    // A looping state fires its event every lap.
    int laps = 0;
    animator->FindState("Idle")->events.push_back({0.5f, "", [&] { ++laps; }});
    // Idle is already about 10 frames in, at 0.17 s, so it runs to about 3.17 s and crosses 0.5,
    // 1.5 and 2.5: three laps.
    Steps(180);  // three seconds of a one-second loop
    EXPECT_EQ(laps, 3);
    // An event that plays another state stops the rest of this pass.
    calls.clear();
    AnimatorState& shoot = animator->AddState("Shoot", 0.5f);
    shoot.events.push_back({0.1f, "", [&] {
                                calls.push_back("fire");
                                animator->Play("Idle");
                            }});
    shoot.events.push_back({0.2f, "", [&] { calls.push_back("late"); }});
    animator->Play("Shoot");
    // One long step covers both 0.1 and 0.2, so "late" is due in the same pass and is dropped only
    // because "fire" left the state.
    engine.Step(0.3f);
    EXPECT_EQ(calls, std::vector<std::string>{"fire"});
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, NamedEventsGoThroughTheMethodInvoker) {
    std::vector<std::string> called;
    Animator::SetMethodInvoker([&](GameObject& g, const std::string& name) {
        // Returning false tells the animator that the name is unknown, and it then logs the
        // missing method with its state.
        if (name != "SpawnBall") return false;
        called.push_back(g.Name() + "." + name);
        return true;
    });
    AnimatorState* spawn = animator->FindState("Spawn");
    spawn->events.push_back({0.4f, "SpawnBall", {}});
    spawn->events.push_back({0.45f, "Missing", {}});
    LogCapture log;
    animator->Play("Spawn");
    Steps(40);
    // The invoker is static and captures the local list by reference, so it must be cleared before
    // this test returns.
    Animator::SetMethodInvoker({});
    EXPECT_EQ(called, std::vector<std::string>{"Tube.SpawnBall"});
    EXPECT_TRUE(log.Contains("no method \"Missing\""));
    EXPECT_TRUE(log.Contains("state \"Spawn\""));
}

TEST_F(AnimatorTest, TracksMoveChildTransformsAndPauseStopsPlayback) {
    GameObject* body = engine.CreateObject("Body", &tube->transform());
    AnimatorState* spawn = animator->FindState("Spawn");
    AnimationTrack track;
    track.path = "Body";
    track.property = AnimationTrack::Property::LocalScale;
    track.keys = {{0.0f, Vector3(1.0f)}, {0.25f, Vector3(1.0f, 1.5f, 1.0f)}, {0.5f, Vector3(1.0f)}};
    spawn->tracks.push_back(track);
    animator->Play("Spawn");
    engine.Step(0.25f);
    EXPECT_NEAR(body->transform().LocalScale().y, 1.5f, 1e-4f);
    engine.time().SetTimeScale(0.0f);
    // At time scale 0 these steps add nothing, and the state stays on the middle key at 0.25 s.
    Steps(60);
    EXPECT_NEAR(animator->StateTime(), 0.25f, 1e-4f);
    engine.time().SetTimeScale(1.0f);
    // Playback resumes at 0.375 s, halfway from 1.5 back to 1, hence 1.25.
    engine.Step(0.125f);
    EXPECT_NEAR(body->transform().LocalScale().y, 1.25f, 1e-4f);
}

TEST_F(AnimatorTest, NumberTracksSetAComponentFieldAndReportWhatTheyCannotFind) {
    TypeRegistry::Shared()
        .RegisterComponent<Pump>("AnimatorTestPump")
        .Field("factor", &Pump::factor)
        .Field("label", &Pump::label);
    TypeRegistry::Shared().RegisterComponent<Valve>("AnimatorTestValve").Field("opening", &Valve::opening);
    GameObject* body = engine.CreateObject("Body", &tube->transform());
    Pump* pump = body->AddComponent<Pump>();
    AnimatorState* spawn = animator->FindState("Spawn");
    AnimationTrack track;
    track.path = "Body";
    track.property = AnimationTrack::Property::Number;
    track.component = "AnimatorTestPump";
    track.field = "factor";
    // Number tracks use the third value of a key; the vector is left empty.
    track.keys = {{0.0f, {}, 0.0f}, {0.25f, {}, 0.6f}, {0.5f, {}, -0.2f}};
    spawn->tracks.push_back(track);
    animator->Play("Spawn");
    EXPECT_FLOAT_EQ(pump->factor, 0.0f);
    engine.Step(0.125f);
    EXPECT_NEAR(pump->factor, 0.3f, 1e-5f);
    // The first step reached 0.125 s, halfway from 0 to 0.6. This one reaches 0.375 s, halfway
    // from 0.6 to -0.2, hence 0.2.
    engine.Step(0.25f);
    EXPECT_NEAR(pump->factor, 0.2f, 1e-5f);

    // What a track cannot drive is reported once, naming the animator, the state and the field.
    struct Case {
        const char* component;
        const char* field;
        const char* message;
    } cases[] = {{"NoSuchPump", "factor", "no component type \"NoSuchPump\""},
                 {"AnimatorTestPump", "speed", "has no field \"speed\""},
                 {"AnimatorTestPump", "label", "does not take a number"},
                 {"AnimatorTestValve", "opening", "the object has no AnimatorTestValve"}};
    for (const Case& c : cases) {
        AnimatorState& broken = animator->AddState(std::string("Broken ") + c.field, 0.5f);
        // Copying the working track keeps its path and keys valid, so the component or field name
        // is the only cause of the report.
        AnimationTrack bad = track;
        bad.component = c.component;
        bad.field = c.field;
        broken.tracks.push_back(bad);
        LogCapture log;
        animator->Play(broken.name);
        // Several steps give a repeated report the chance to show up in the count.
        Steps(3);
        EXPECT_TRUE(log.Contains(c.message)) << c.component << "." << c.field;
        EXPECT_TRUE(log.Contains("Tube")) << c.component << "." << c.field;
        EXPECT_EQ(log.Count(c.message), 1) << "reported once";
    }
}

TEST_F(AnimatorTest, DefaultStatePlaysWhenFirstEnabled) {
    // Inside a build the component is not enabled as soon as it is added, which leaves time to set
    // its states and defaultState. EndBuild enables it, and Idle is current without a single step.
    engine.BeginBuild();
    auto* a = engine.CreateObject("Cannon")->AddComponent<Animator>();
    a->AddState("Idle", 1.0f, true);
    a->defaultState = "Idle";
    engine.EndBuild();
    EXPECT_EQ(a->CurrentStateName(), "Idle");
}

}  // namespace
