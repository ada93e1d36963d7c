/*
 * Feeds made-up touches, mouse buttons and keys into the touch input and checks the state and
 * events that come out. Injected input waits in line and takes effect in the next engine step, so
 * the tests inject first, step second and look last. The fixture writes finger events into a
 * shared journal, whose order and counts are then compared. Cancelling is the exception to the
 * waiting, as it lifts the fingers at once. An input script played through a feed ends up on the
 * same path as direct injection.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/input/UIHitTest.h"

using namespace engine;

namespace {

// Time is counted in frames of this length: 12 frames are 0.2 s and 30 are 0.5 s.
constexpr float kDt = 1.0f / 60.0f;

class TouchInputTest : public ::testing::Test {
protected:
    Engine engine;
    // Refers to a system the engine holds, so engine must stay declared above it.
    TouchInput& input = engine.AddSystem<TouchInput>();
    // Entries read like "down3" or "tap1": the event, then the finger's index.
    std::vector<std::string> journal;

    void SetUp() override {
        input.OnFingerDown.Add([this](Finger& f) { journal.push_back("down" + std::to_string(f.Index())); });
        input.OnFingerUp.Add([this](Finger& f) { journal.push_back("up" + std::to_string(f.Index())); });
        input.OnFingerTap.Add([this](Finger& f) { journal.push_back("tap" + std::to_string(f.Index())); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& j : journal) n += j == what;
        return n;
    }
};

TEST_F(TouchInputTest, FingerTracksPositionStartAndAgeUntilItGoesUp) {
    input.InjectFingerDown(3, {100, 200});
    EXPECT_TRUE(input.Fingers().empty()) << "injected input waits for the next frame";
    Frames(1);
    ASSERT_EQ(input.Fingers().size(), 1u);
    // The same Finger object serves the touch until it goes up, so the pointer is kept across
    // frames; after the lift it is only compared, not followed.
    Finger* f = input.GetFinger(3);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsDown());
    EXPECT_FALSE(f->IsMouse());
    EXPECT_EQ(f->ScreenPosition(), Vector2(100, 200));
    EXPECT_FLOAT_EQ(f->Age(), 0.0f);

    input.InjectFingerMove(3, {130, 240});
    Frames(1);
    EXPECT_EQ(f->StartScreenPosition(), Vector2(100, 200));
    EXPECT_EQ(f->ScreenPosition(), Vector2(130, 240));
    EXPECT_EQ(f->ScreenDelta(), Vector2(30, 40));
    EXPECT_FLOAT_EQ(f->MaxDistanceFromStart(), 50.0f);
    Frames(29);
    // The age was 0 in the down frame; the move frame and these 29 make 30 frames, or 0.5 s.
    EXPECT_NEAR(f->Age(), 0.5f, 1e-4f);
    EXPECT_EQ(f->ScreenDelta(), Vector2(0, 0));

    Finger* seenUp = nullptr;
    // Inside the up event the finger already counts as lifted but still carries its final
    // position; by the end of the step it is gone from the list.
    input.OnFingerUp.Add([&](Finger& up) {
        seenUp = &up;
        EXPECT_FALSE(up.IsDown());
        EXPECT_EQ(up.ScreenPosition(), Vector2(140, 250));
    });
    input.InjectFingerUp(3, {140, 250});
    Frames(1);
    EXPECT_EQ(seenUp, f);
    EXPECT_TRUE(input.Fingers().empty());
    EXPECT_EQ(input.GetFinger(3), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"down3", "up3"}));
}

TEST_F(TouchInputTest, TapNeedsAShortTouchThatStaysNearItsStart) {
    struct Case {
        const char* name;
        int heldFrames;
        std::vector<Vector2> path;  // moves after going down at (500, 500)
        bool tap;
    };
    // The limits show in the pairs: 7.8 pixels from the start is still a tap and 10 is not, 0.2 s
    // held is and 0.3 s is not. Moving away and back fails too, because the greatest distance from
    // the start decides, not where the finger ends.
    const std::vector<Case> cases = {
        {"still and short", 6, {}, true},
        {"small wobble", 6, {{504, 503}, {506, 505}}, true},
        {"moved the limit", 6, {{510, 500}}, false},
        {"moved away and came back", 6, {{540, 500}, {500, 500}}, false},
        {"held 0.2 s", 12, {}, true},
        {"held 0.3 s", 18, {}, false},
    };
    int index = 1;
    for (const Case& c : cases) {
        journal.clear();
        input.InjectFingerDown(index, {500, 500});
        Frames(1);
        for (const Vector2& p : c.path) {
            input.InjectFingerMove(index, p);
            Frames(1);
        }
        // The down frame and one frame per path point are already spent, so the up comes
        // heldFrames frames after the down. With 6 held and 2 moves, 3 empty frames remain.
        Frames(c.heldFrames - 1 - static_cast<int>(c.path.size()));
        // Lifting at the last point adds no movement that could spoil the tap.
        input.InjectFingerUp(index, c.path.empty() ? Vector2(500, 500) : c.path.back());
        Frames(1);
        EXPECT_EQ(Count("tap" + std::to_string(index)), c.tap ? 1 : 0) << c.name;
        EXPECT_EQ(Count("up" + std::to_string(index)), 1) << c.name;
        ++index;
    }
}

TEST_F(TouchInputTest, DownAndUpInOneFrameRaiseDownUpThenTapInOrder) {
    // A whole touch fits in one frame because the queue is played event by event and not reduced
    // to its last state. The tap follows its own up and comes before the next finger's down.
    input.InjectFingerDown(1, {10, 10});
    input.InjectFingerUp(1, {11, 10});
    input.InjectFingerDown(2, {50, 50});
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"down1", "up1", "tap1", "down2"}));
    ASSERT_EQ(input.Fingers().size(), 1u);
    EXPECT_EQ(input.Fingers()[0]->Index(), 2);
}

TEST_F(TouchInputTest, StrayMovesAndUpsAreIgnoredAndASecondDownMoves) {
    input.InjectFingerMove(4, {1, 1});
    input.InjectFingerUp(4, {1, 1});
    Frames(1);
    EXPECT_TRUE(journal.empty());
    input.InjectFingerDown(4, {5, 5});
    // Finger 4 is already down, so this acts as a move to (8, 9) and raises no second down event.
    input.InjectFingerDown(4, {8, 9});
    Frames(1);
    EXPECT_EQ(Count("down4"), 1);
    EXPECT_EQ(input.GetFinger(4)->ScreenPosition(), Vector2(8, 9));
}

TEST_F(TouchInputTest, MouseLeftButtonIsFingerZero) {
    input.InjectMouseMove({20, 30});
    Frames(1);
    EXPECT_TRUE(input.HasMousePosition());
    EXPECT_TRUE(input.Fingers().empty()) << "hovering is not a touch";

    input.InjectMouseButton(MouseButton::Left, true);
    // The press carries no position, so the finger starts at the last mouse position, (20, 30);
    // the move queued after it takes the finger to (60, 30) in the same frame.
    input.InjectMouseMove({60, 30});
    Frames(1);
    Finger* f = input.GetFinger(0);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->IsMouse());
    EXPECT_EQ(f->StartScreenPosition(), Vector2(20, 30));
    EXPECT_EQ(f->ScreenPosition(), Vector2(60, 30));
    EXPECT_TRUE(input.GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Left));

    Frames(1);
    EXPECT_FALSE(input.GetMouseButtonDown(MouseButton::Left));
    // The right button stays held from here on, yet finger 0 still goes up with the left one.
    input.InjectMouseButton(MouseButton::Right, true);
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_EQ(input.GetFinger(0), nullptr);
    EXPECT_TRUE(input.GetMouseButtonUp(MouseButton::Left));
    EXPECT_TRUE(input.GetMouseButton(MouseButton::Right));
    EXPECT_EQ(Count("down0"), 1);
    EXPECT_EQ(Count("up0"), 1);
    EXPECT_EQ(Count("tap0"), 0) << "it moved 40 pixels";

    input.InjectMouseLeave();
    Frames(1);
    EXPECT_FALSE(input.HasMousePosition());
}

TEST_F(TouchInputTest, KeysWentDownHeldAndWentUp) {
    input.InjectKey("LeftShift", true);
    input.InjectKey(Key::S, true);
    Frames(1);
    EXPECT_TRUE(input.GetKey("LeftShift"));
    EXPECT_TRUE(input.GetKeyDown("LeftShift"));
    EXPECT_TRUE(input.GetKeyDown(Key::S));
    EXPECT_FALSE(input.GetKeyDown("Space"));

    input.InjectKey("LeftShift", true);  // key repeat from the backend
    Frames(1);
    EXPECT_TRUE(input.GetKey(Key::LeftShift));
    EXPECT_FALSE(input.GetKeyDown(Key::LeftShift));

    input.InjectKey("S", false);
    Frames(1);
    EXPECT_FALSE(input.GetKey("S"));
    EXPECT_TRUE(input.GetKeyUp("S"));
    Frames(1);
    EXPECT_FALSE(input.GetKeyUp("S"));

    // Pressed and released within one frame: seen as down and up, not held.
    input.InjectKey("Space", true);
    input.InjectKey("Space", false);
    Frames(1);
    EXPECT_TRUE(input.GetKeyDown("Space"));
    EXPECT_TRUE(input.GetKeyUp("Space"));
    EXPECT_FALSE(input.GetKey("Space"));
}

TEST_F(TouchInputTest, UnknownKeyNamesAreReportedOnceAndReadFalse) {
    LogCapture log;
    input.InjectKey("Shift", true);
    Frames(1);
    EXPECT_TRUE(log.Contains("unknown key name 'Shift'"));
    log.Clear();
    // Two queries with the same misspelt name give one message between them, so code that asks
    // each frame does not flood the log.
    EXPECT_FALSE(input.GetKey("Sapce"));
    EXPECT_FALSE(input.GetKeyDown("Sapce"));
    EXPECT_EQ(log.Count("'Sapce'"), 1);
    for (std::string_view name :
         {"A", "Z", "0", "9", "F12", "UpArrow", "DownArrow", "RightControl", "Escape"})
        EXPECT_EQ(KeyName(KeyFromName(name)), name);
}

TEST_F(TouchInputTest, ScreenSizeRefusesNonsense) {
    LogCapture log;
    input.SetScreenSize({540, 960});
    // A size without width is refused with a log message, and the earlier size stays.
    input.SetScreenSize({0, 960});
    EXPECT_EQ(input.ScreenSize(), Vector2(540, 960));
    EXPECT_TRUE(log.Contains("SetScreenSize"));
}

// Counts the left half of the screen as UI.
class LeftHalfIsUI : public UIHitTest {
public:
    bool IsOverUI(const Vector2& p) const override { return p.x < 500.0f; }
};

TEST_F(TouchInputTest, OverTheUIIsAskedNowAndRememberedFromTheStart) {
    LeftHalfIsUI ui;
    input.SetUIHitTest(&ui);
    input.InjectFingerDown(1, {100, 100});
    input.InjectFingerDown(2, {900, 100});
    bool startedOverUiAtDown = false;
    input.OnFingerDown.Add([&](Finger& f) {
        // Asked inside the handler, since the answer has to be settled before the down event goes
        // out.
        if (f.Index() == 1) startedOverUiAtDown = f.StartedOverUI();
    });
    Frames(1);
    EXPECT_TRUE(startedOverUiAtDown);
    Finger* a = input.GetFinger(1);
    Finger* b = input.GetFinger(2);
    EXPECT_TRUE(a->IsOverUI());
    EXPECT_FALSE(b->StartedOverUI());

    // The fingers cross the line at x = 500 in opposite directions, so the remembered start and
    // the present place differ for both.
    input.InjectFingerMove(1, {900, 100});
    input.InjectFingerMove(2, {100, 100});
    Frames(1);
    EXPECT_TRUE(a->StartedOverUI());
    EXPECT_FALSE(a->IsOverUI());
    EXPECT_FALSE(b->StartedOverUI());
    EXPECT_TRUE(b->IsOverUI());

    input.SetUIHitTest(nullptr);
    // Finger 2 is still at x = 100, but without a hit test it no longer counts as over the UI.
    EXPECT_FALSE(b->IsOverUI());
}

TEST_F(TouchInputTest, HandlersMayInjectWithoutDisturbingTheFrame) {
    // A bot answering a down with an up: the up belongs to the next frame.
    input.OnFingerDown.Add([&](Finger& f) { input.InjectFingerUp(f.Index(), f.ScreenPosition()); });
    input.InjectFingerDown(7, {1, 1});
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"down7"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"down7", "up7", "tap7"}));
}

}  // namespace

namespace {

TEST_F(TouchInputTest, AnInputScriptDrivesKeysMouseButtonsAndFingers) {
    InputScript script;
    std::vector<ContentError> errors;
    // A key can have a second name, as "Return" arrives as Key::Enter, and mouse buttons are
    // written as keys, as "Mouse1" arrives as the right button.
    ASSERT_TRUE(script.Parse(R"([{"at": 0, "keys": ["LeftShift", "Return", "Mouse1"]},
        {"at": 0, "finger": 2, "phase": "down", "x": 100, "y": 100},
        {"at": 0.05, "finger": 2, "phase": "up", "x": 100, "y": 100}])",
                             "test.json", errors));
    InputScriptFeed feed(input);
    bool sawKeys = false;
    for (int frame = 0; frame < 10; ++frame) {
        // Advance injects and the step after it delivers, so a script event shows in the same pass
        // of the loop; the other way round, the check at frame 0 would find nothing.
        script.Advance(engine, engine.time().UnscaledElapsed(), &feed);
        Frames(1);
        if (frame == 0)
            sawKeys = input.GetKeyDown(Key::LeftShift) && input.GetKey(Key::Enter) &&
                      input.GetMouseButton(MouseButton::Right);
    }
    EXPECT_TRUE(sawKeys);
    EXPECT_FALSE(input.GetKey(Key::LeftShift)) << "script keys go up the frame after";
    EXPECT_EQ(journal, (std::vector<std::string>{"down2", "up2", "tap2"}));
}

}  // namespace

namespace {

TEST_F(TouchInputTest, CancelledFingersGoUpWithoutATapAndTheirLaterMovesAndLiftsAreIgnored) {
    input.InjectFingerDown(2, {100, 100});  // would be a tap if lifted now
    input.InjectMouseMove({300, 300});
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    ASSERT_EQ(input.Fingers().size(), 2u);
    // The downs are dropped, so the two entries counted further on are up2 and up0 alone.
    journal.clear();

    input.CancelFingers();
    EXPECT_TRUE(input.Fingers().empty()) << "lifted at once";
    EXPECT_EQ(Count("up2"), 1);
    EXPECT_EQ(Count("up0"), 1);
    EXPECT_EQ(Count("tap2") + Count("tap0"), 0) << "a cancelled touch is no tap";

    input.InjectFingerMove(2, {110, 100});
    input.InjectFingerUp(2, {110, 100});
    // The cancelled press raises no more finger events, but the mouse position is still followed:
    // the next press starts at (320, 300).
    input.InjectMouseMove({320, 300});
    input.InjectMouseButton(MouseButton::Left, false);
    Frames(1);
    EXPECT_EQ(journal.size(), 2u) << "nothing more of the cancelled touches";
    input.InjectMouseButton(MouseButton::Left, true);
    Frames(1);
    ASSERT_NE(input.GetFinger(0), nullptr) << "the next press is a finger again";
    EXPECT_EQ(input.GetFinger(0)->ScreenPosition(), Vector2(320, 300));
}

}  // namespace
