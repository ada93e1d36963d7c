// The recorder writes what reaches it as a recording the input script reads back: the same events at
// the same frames, the same time steps, and held fingers that do not slide between their points.
#include "engine/input/InputRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

// What a script delivers, one line per call.
class Journal final : public InputScript::Sink {
public:
    std::vector<std::string> lines;
    void KeyDown(const std::string& k) override { lines.push_back("down " + k); }
    void KeyUp(const std::string& k) override { lines.push_back("up " + k); }
    void Finger(int f, FingerPhase phase, Vector2 p) override {
        const char* n[] = {"down", "move", "up"};
        lines.push_back("finger " + std::to_string(f) + " " + n[static_cast<int>(phase)] + " " + Xy(p));
    }
    void MouseMove(Vector2 p) override { lines.push_back("mouse " + Xy(p)); }
    void MouseLeave() override { lines.push_back("leave"); }
    void ScreenSize(Vector2 p) override { lines.push_back("screen " + Xy(p)); }

private:
    static std::string Xy(Vector2 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
        return buf;
    }
};

TEST(InputRecorderTest, ARecordingReadsBackAsTheSameFramesWithTheirSteps) {
    Engine engine;
    std::vector<std::string> notices;
    engine.FocusChanged.Add([&](bool f) { notices.push_back(f ? "focus" : "blur"); });
    engine.Quitting.Add([&] { notices.push_back("quit"); });

    // Uneven steps, as a window gives them; what arrives before a frame's step belongs to that frame.
    const std::vector<float> steps{0.016f, 0.031f, 0.0047f, 0.02f, 0.017f};
    Journal live;
    std::vector<std::vector<std::string>> liveFrames;
    std::string text;
    {
        InputRecorder recorder(engine, Vector2(1080, 1920), &live);
        for (size_t frame = 0; frame < steps.size(); ++frame) {
            live.lines.clear();
            switch (frame) {
                case 0:
                    recorder.KeyDown("LeftShift");
                    recorder.Finger(3, FingerPhase::Down, Vector2(10.25f, 20));
                    break;
                case 1:
                    recorder.KeyDown("S");
                    recorder.MouseMove(Vector2(0.1f, 959.9f));
                    recorder.KeyDown("Mouse0");
                    engine.NotifyFocusChanged(false);
                    break;
                case 2:  // frame 2 has no point for finger 3: the replay must not slide it
                    recorder.KeyUp("S");
                    recorder.KeyUp("LeftShift");
                    recorder.ScreenSize(Vector2(540, 960));
                    break;
                case 3:
                    recorder.Finger(3, FingerPhase::Down, Vector2(300, 40));  // taken as a move
                    recorder.Finger(5, FingerPhase::Up, Vector2(1, 1));       // never down: dropped
                    recorder.MouseLeave();
                    engine.NotifyFocusChanged(true);
                    break;
                case 4:
                    recorder.Finger(3, FingerPhase::Up, Vector2(300, 40));
                    engine.NotifyQuit();
                    break;
            }
            liveFrames.push_back(live.lines);
            engine.Step(steps[frame]);
            recorder.EndFrame(steps[frame]);
        }
        EXPECT_EQ(recorder.FrameCount(), steps.size());
        text = recorder.Text();
    }
    EXPECT_EQ(liveFrames[3].back(), "leave") << "everything reaches the next sink, even what is not written";

    InputScript script;
    std::vector<ContentError> errors;
    ASSERT_TRUE(script.Parse(text, "rec.json", errors)) << errors[0].ToString() << "\n" << text;
    ASSERT_TRUE(script.StartScreenSize());
    EXPECT_EQ(*script.StartScreenSize(), Vector2(1080, 1920));
    ASSERT_EQ(script.Steps().size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(static_cast<float>(script.Steps()[i]), steps[i]) << i;

    // Replayed at the starts of the recorded frames, summed as a replay sums them.
    Engine replay;
    Journal played;
    replay.FocusChanged.Add([&](bool f) { played.lines.push_back(f ? "focus" : "blur"); });
    replay.Quitting.Add([&] { played.lines.push_back("quit"); });
    std::vector<std::vector<std::string>> frames;
    double time = 0.0;
    for (double step : script.Steps()) {
        played.lines.clear();
        script.Advance(replay, time, &played);
        frames.push_back(played.lines);
        time += step;
    }
    using Lines = std::vector<std::string>;
    EXPECT_EQ(frames[0], (Lines{"down LeftShift", "finger 3 down 10.25,20"}));
    EXPECT_EQ(frames[1], (Lines{"down S", "mouse 0.1,959.9", "down Mouse0", "blur"}));
    EXPECT_EQ(frames[2], (Lines{"up S", "up LeftShift", "screen 540,960"}));
    EXPECT_EQ(frames[3], (Lines{"finger 3 move 300,40", "leave", "focus"}));
    EXPECT_EQ(frames[4], (Lines{"finger 3 up 300,40", "quit"}));
    EXPECT_EQ(notices, (Lines{"blur", "focus", "quit"}));
    EXPECT_TRUE(script.QuitRequested());
}

}  // namespace
