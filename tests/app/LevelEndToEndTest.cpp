// Plays levels of the real game executable headless, as a player would: level 1 with no input after
// PLAY fills its goal slowly, shortening its flexible gate from both ends fills it faster, and a player
// who also buys a gate wins it (the saved level index becomes 2) in well under a minute and a half;
// the buy-gate button gives the first gate of a chunk free, then charges 50, refuses at the level's
// limit without asking the gates manager, and refuses with a notification once the money is short.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Screen pixels of the 540 x 960 window from the bottom-left.
constexpr int kPlay[] = {270, 290};
constexpr int kBuyGate[] = {75, 125};     // the HUD's first button
constexpr int kSpeed[] = {205, 125};      // the HUD's second button
constexpr int kExtraBall[] = {465, 125};  // the HUD's last button
// The pause menu's RESUME: the interstitial ad of every minute of play takes the focus and the game
// comes back paused. Level 1 has nothing to tap there.
constexpr int kResume[] = {270, 505};
// Level 1's flexible gate (2.2 long at y 1.7): its handles, and points short of the middle where each
// stops once the gate is at its shortest length.
constexpr int kRightHandle[] = {350, 632};
constexpr int kLeftHandle[] = {190, 632};
constexpr int kRightInner[] = {302, 632};
constexpr int kLeftInner[] = {238, 632};

class LevelEndToEnd : public ScratchFolderTest {
protected:
    LevelEndToEnd() : ScratchFolderTest("level-e2e") {}

    static std::string Finger(double at, const char* phase, const int (&xy)[2], int finger = 0) {
        std::ostringstream s;
        s << R"({"at": )" << at << R"(, "finger": )" << finger << R"(, "phase": ")" << phase << R"(", "x": )"
          << xy[0] << R"(, "y": )" << xy[1] << "}";
        return s.str();
    }
    static std::string Tap(double at, const int (&xy)[2], int finger = 0) {
        return Finger(at, "down", xy, finger) + ", " + Finger(at + 0.05, "up", xy, finger);
    }
    /// Drags finger 0 from `from` to `to` in five moves over 0.35 s.
    static std::string Drag(double at, const int (&from)[2], const int (&to)[2]) {
        std::string events = Finger(at, "down", from);
        for (int i = 1; i <= 5; ++i) {
            const int xy[2] = {from[0] + (to[0] - from[0]) * i / 5, from[1] + (to[1] - from[1]) * i / 5};
            events += ", " + Finger(at + 0.05 * i, "move", xy);
        }
        return events + ", " + Finger(at + 0.35, "up", to);
    }
    /// Level 1's gate shortened from both ends, as its hint teaches.
    static std::string ShortenGate(double at) {
        return Drag(at, kRightHandle, kRightInner) + ", " + Drag(at + 0.5, kLeftHandle, kLeftInner);
    }
    /// Runs the game for `seconds` on a fresh save at `level` with the input events (and, with a second
    /// finger, a tap on RESUME every 2 s, which is all a player does about the ads); returns its output
    /// and leaves the dump of every object at the end in `dump`.
    std::string Run(double seconds, const std::string& events, json* dump = nullptr, int level = 1) {
        fs::remove(db);
        if (level > 1) {
            engine::Engine e;
            engine::SaveFile file(e, db);
            file.SetInt("CurrentLevelIndexStoreKey", level);
            EXPECT_TRUE(file.Commit());
        }
        std::string all = events;
        for (double at = 4.5; at < seconds; at += 2.0) all += ", " + Tap(at, kResume, 1);
        fs::path script = dir / "input.json", dumpFile = dir / "dump.json", out = dir / "out.txt";
        std::ofstream(script) << "[" << all << "]";
        std::string cmd = std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream run --headless --seconds " +
                          std::to_string(seconds) + " --save '" + db + "' --input '" + script.string() +
                          "' --dump '" + dumpFile.string() + "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        if (dump) {
            std::ifstream in(dumpFile);
            *dump = json::parse(in, nullptr, false);
            EXPECT_FALSE(dump->is_discarded()) << "no dump written";
        }
        return Read(out);
    }
    int SavedLevel() {
        engine::Engine e;
        engine::SaveFile file(e, db);
        return file.GetInt("CurrentLevelIndexStoreKey", -1);
    }
    /// Seconds of play the level manager reported when the level was won, or -1.
    static double WinTime(const std::string& output) {
        std::smatch m;
        if (!std::regex_search(output, m, std::regex(R"(Level complete => (?:<[^>]*>)?([0-9.]+) s)")))
            return -1.0;
        return std::stod(m[1]);
    }
    /// The entry named `name` in `o`'s children (or in a list of roots), or nullptr.
    static const json* Child(const json* list, const std::string& name) {
        if (!list || !list->is_array()) return nullptr;
        for (const json& o : *list)
            if (o.value("name", "") == name) return &o;
        return nullptr;
    }
    static const json* Children(const json* o) {
        return o && o->contains("children") ? &(*o)["children"] : nullptr;
    }
    /// The object at `path` ("Root/Child/...") among `roots`, or nullptr.
    static const json* At(const json* roots, const std::string& path) {
        const json* found = nullptr;
        std::stringstream parts(path);
        for (std::string name; std::getline(parts, name, '/'); roots = Children(found))
            if (!(found = Child(roots, name))) return nullptr;
        return found;
    }
    static const json* ActiveScene(const json& dump) {
        if (dump.contains("scenes"))
            for (const json& scene : dump["scenes"])
                if (scene.value("active", false) && scene.contains("objects")) return &scene["objects"];
        return nullptr;
    }
    /// The text of the Text on `o`, or a note that there is none.
    static std::string TextOf(const json* o, const std::string& path) {
        if (o && o->contains("components"))
            for (const json& c : (*o)["components"])
                if (c.value("type", "") == "Text") return c.value("text", "");
        return "<no text at " + path + ">";
    }
    static std::string TextAt(const json& dump, const std::string& path) {
        return TextOf(At(ActiveScene(dump), path), path);
    }
    /// Balls received by level 1's goal, read from its label ("37/600"), or -1.
    static int LevelOneGoalCount(const json& dump) {
        const std::string path = "Level 1/Chunk 1/Goal/Shape/Text/Label";
        if (const json* label = At(ActiveScene(dump), path))
            for (const json& c : (*label)["components"])
                if (c.value("type", "") == "WorldText") return std::atoi(c.value("text", "").c_str());
        ADD_FAILURE() << "no goal label at " << path;
        return -1;
    }
    static int BoughtGates(const json& dump) {
        int n = 0;
        if (const json* roots = ActiveScene(dump))
            for (const json& o : *roots) n += o.value("name", "") == "Flexible Gate";
        return n;
    }
    /// The message on the notification pop-up, or "" while it is hidden.
    static std::string Notification(const json& dump) {
        const std::string path = "Tarvel/Popups/Notifications/Popup";
        const json* popup = dump.contains("persistent") ? At(&dump["persistent"], path) : nullptr;
        if (!popup || !popup->value("active", false)) return "";
        return TextOf(Child(Children(popup), "Text"), path + "/Text");
    }

    std::string db = Path("save.db");
};

TEST_F(LevelEndToEnd, LevelOneFillsSlowlyUntouchedFasterWithItsGateShortAndIsWonWithinMinutes) {
    json untouched, shortened;
    const std::string play = Tap(1.0, kPlay);
    const std::string idle = Run(90.0, play, &untouched);
    const std::string dragged = Run(90.0, play + ", " + ShortenGate(1.6), &shortened);
    EXPECT_EQ(WinTime(idle), -1.0) << "level 1 is not won in a minute and a half without input";
    const int idleBalls = LevelOneGoalCount(untouched), draggedBalls = LevelOneGoalCount(shortened);
    EXPECT_GT(idleBalls, 100) << "balls keep coming without input";
    EXPECT_GT(draggedBalls, idleBalls * 5 / 4) << "a gate at its shortest multiplies by 6 instead of 4";

    // A player who also takes the free gate the level allows wins in well under the untouched time.
    const std::string output = Run(260.0, play + ", " + ShortenGate(1.6) + ", " + Tap(2.8, kBuyGate));
    EXPECT_EQ(SavedLevel(), 2) << output;
    const double won = WinTime(output);
    EXPECT_GT(won, 20.0) << "not a level won in seconds";
    EXPECT_LT(won, 90.0);
    std::cout << "level 1 after 90 s: " << idleBalls << " balls untouched, " << draggedBalls
              << " with its gate shortened; won by the player after " << won << " s of play\n";
}

TEST_F(LevelEndToEnd, TheBuyGateButtonGivesTheFirstGateFreeThenChargesFiftyAndRefuses) {
    // Level 1 allows one bought gate: the second tap finds the limit, asks nothing of the manager and
    // says so itself.
    json limit;
    Run(1.8, Tap(1.0, kPlay) + ", " + Tap(1.3, kBuyGate) + ", " + Tap(1.6, kBuyGate), &limit);
    EXPECT_EQ(BoughtGates(limit), 1);
    EXPECT_EQ(TextAt(limit, "UI/Game/Money/Amount"), "1010") << "the first gate of a chunk is free";
    EXPECT_EQ(TextAt(limit, "UI/Game/HUD/Buttons/Buy Gate/Price"), "$ MAX");
    EXPECT_EQ(Notification(limit), "Reached Max Gates in this Level");

    // Level 5 allows two: the second gate costs 50, paid after four extra balls (800) ...
    json second;
    std::string taps = Tap(1.0, kPlay) + ", " + Tap(1.3, kBuyGate);
    for (int i = 0; i < 4; ++i) taps += ", " + Tap(1.4 + 0.1 * i, kExtraBall);
    Run(2.1, taps + ", " + Tap(1.9, kBuyGate), &second, 5);
    EXPECT_EQ(BoughtGates(second), 2);
    EXPECT_EQ(TextAt(second, "UI/Game/Money/Amount"), "160")
        << "1010 - 4 x 200 - 50: the second gate cost 50";
    EXPECT_EQ(TextAt(second, "UI/Game/HUD/Buttons/Buy Gate/Price"), "$ MAX");

    // ... and is refused when a fifth extra ball leaves 10. All before the first ball scores.
    json short_;
    taps += ", " + Tap(1.8, kExtraBall);
    Run(2.1, taps + ", " + Tap(1.9, kBuyGate), &short_, 5);
    EXPECT_EQ(BoughtGates(short_), 1);
    EXPECT_EQ(TextAt(short_, "UI/Game/Money/Amount"), "10");
    EXPECT_EQ(TextAt(short_, "UI/Game/HUD/Buttons/Buy Gate/Price"), "$ 50");
    EXPECT_EQ(Notification(short_), "No Enough Money!");
}

}  // namespace
