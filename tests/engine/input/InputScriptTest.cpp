// Input scripts: timed keys, fingers, focus and quit read from JSON and delivered frame by frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"

using namespace engine;

namespace {

// Records what an input script delivers.
class Recorder : public InputScript::Sink {
public:
    // Cleared before each Advance, so it holds one frame's deliveries in the order they arrived.
    std::vector<std::string> lines;
    void KeyDown(const std::string& k) override { lines.push_back("down " + k); }
    void KeyUp(const std::string& k) override { lines.push_back("up " + k); }
    void Finger(int f, FingerPhase phase, Vector2 p) override {
        // The phase value is the index into these words, so their order must follow the values of
        // FingerPhase.
        const char* n[] = {"down", "move", "up"};
        char buf[64];
        // %.0f rounds to whole pixels, so interpolated positions compare as text without float
        // noise.
        std::snprintf(buf, sizeof buf, "finger %d %s %.0f,%.0f", f, n[static_cast<int>(phase)], p.x, p.y);
        lines.push_back(buf);
    }
};

TEST(InputScriptTest, DeliversKeysFingersFocusAndQuitOnTime) {
    Engine engine;
    std::vector<bool> focus;
    int quits = 0;
    // Focus and quit do not pass through the sink: the script raises them on the engine it is
    // given, so they are counted through the engine's own events.
    engine.FocusChanged.Add([&](bool f) { focus.push_back(f); });
    engine.Quitting.Add([&] { ++quits; });
    InputScript script;
    std::vector<ContentError> errors;
    // Entries need not be listed by time: the focus change at 0.3 stands after the lift at 0.7,
    // and Parse must accept that.
    ASSERT_TRUE(script.Parse(R"([{"at": 0.1, "keys": ["LeftShift", "S"]},
        {"at": 0.2, "finger": 0, "phase": "down", "x": 100, "y": 480},
        {"at": 0.6, "finger": 0, "phase": "move", "x": 300, "y": 480},
        {"at": 0.7, "finger": 0, "phase": "up", "x": 300, "y": 480},
        {"at": 0.3, "focus": false}, {"at": 0.8, "quit": true}])",
                             "in.json", errors))
        << errors[0].ToString();
    Recorder rec;
    std::vector<std::vector<std::string>> frames;
    // Frame i runs at time i * 0.1, so frames[2] holds what the script delivers at 0.2.
    for (int i = 0; i <= 8; ++i) {
        rec.lines.clear();
        script.Advance(engine, i * 0.1, &rec);
        frames.push_back(rec.lines);
    }
    EXPECT_EQ(frames[1], (std::vector<std::string>{"down LeftShift", "down S"}));
    // A "keys" entry names no release: the keys pressed at 0.1 come up at the next Advance, ahead
    // of that frame's new events.
    EXPECT_EQ(frames[2], (std::vector<std::string>{"up LeftShift", "up S", "finger 0 down 100,480"}));
    // From x = 100 at 0.2 to x = 300 at 0.6 is 500 pixels a second, so 0.1 s after the down the
    // finger is at 150.
    EXPECT_EQ(frames[3], (std::vector<std::string>{"finger 0 move 150,480"}));  // a straight line, per frame
    EXPECT_EQ(frames[5], (std::vector<std::string>{"finger 0 move 250,480"}));
    // At the move's own time the finger lands on its end point, and that is reported once.
    EXPECT_EQ(frames[6], (std::vector<std::string>{"finger 0 move 300,480"}));
    EXPECT_EQ(frames[7], (std::vector<std::string>{"finger 0 up 300,480"}));
    EXPECT_TRUE(frames[8].empty());
    EXPECT_EQ(focus, (std::vector<bool>{false}));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(script.QuitRequested());
}

TEST(InputScriptTest, RejectsMalformedScriptsWithThePlace) {
    // The second field is the start of the expected message: file name, path to the offending
    // value, then the reason. A path of "/" means the document as a whole, and list entries count
    // from 0.
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {R"([{"at": 1, "keys": ["Shift"]}])", "in.json: /0/keys/0: unknown key name \"Shift\""},
        {R"([{"keys": ["A"]}])", "in.json: /0/at: expected \"at\""},
        {R"([{"at": 1, "finger": 0, "phase": "hover", "x": 1, "y": 2}])",
         "in.json: /0/phase: expected \"phase\""},
        {R"([{"at": 1, "finger": 0, "phase": "move", "x": 1, "y": 2}])",
         "in.json: /: finger 0 moves or lifts"},
        {R"([{"at": 1, "focus": false, "quit": true}])", "in.json: /0: expected exactly one of"},
        {R"([{"at": 1, "quit": true, "when": 2}])", "in.json: /0/when: unknown field"},
        {R"({"at": 1})", "in.json: /: expected a list"},
        {R"([{"at": 1,)", "in.json: /: malformed JSON"},
        {R"([{"at": 1, "finger": 65, "phase": "down", "x": 1, "y": 2}])",
         "in.json: /0/finger: expected a finger"},
        {R"([{"at": 1, "key": "S", "phase": "move"}])", "in.json: /0/phase: expected \"phase\": \"down\" or"},
        {R"([{"at": 1, "key": "Shift", "phase": "up"}])", "in.json: /0/key: unknown key name \"Shift\""},
        {R"([{"at": 1, "mouse": "hover"}])", "in.json: /0/mouse: expected \"move\" or \"leave\""},
        {R"([{"at": 1, "mouse": "move", "x": 1}])", "in.json: /0/y: expected \"y\""},
        {R"([{"at": 1, "screen": [0, 960]}])", "in.json: /0/screen: expected [width, height]"},
        // Recordings: the object around the events.
        {R"({"steps": [0.02, 0, 0.02], "events": []})", "in.json: /steps/1: expected a time step"},
        {R"({"steps": [0.02, -1], "events": []})", "in.json: /steps/1: expected a time step"},
        {R"({"steps": 0.02, "events": []})", "in.json: /steps: expected a list"},
        {R"({"screen": [540], "events": []})", "in.json: /screen: expected [width, height]"},
        {R"({"events": [], "speed": 2})", "in.json: /speed: unknown field"},
        {R"({"events": {}})", "in.json: /events: expected a list"},
        {R"({"events": [{"at": 1, "quit": false}]})", "in.json: /events/0/quit: expected true"},
    };
    for (const Case& c : cases) {
        InputScript script;
        std::vector<ContentError> errors;
        EXPECT_FALSE(script.Parse(c.text, "in.json", errors)) << c.text;
        // Ends the test on an empty list, since the next line reads errors[0].
        ASSERT_FALSE(errors.empty()) << c.text;
        // rfind with position 0 can match only at the very start, so this is a starts-with test
        // and the tail of a message may change freely.
        EXPECT_EQ(errors[0].ToString().rfind(c.line, 0), 0u) << errors[0].ToString();
    }
}

}  // namespace
