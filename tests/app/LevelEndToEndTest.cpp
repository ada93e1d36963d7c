// Plays level 1 of the real game executable headless, as a player would: with no input after PLAY it
// is won (the saved level index becomes 2) within a bounded time, a drag that shortens its flexible
// gate wins it sooner, and the buy-gate button charges nothing for the first gate, 50 for the second
// and refuses with a notification once the money is short.
#include <gtest/gtest.h>
#include <unistd.h>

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

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Screen pixels of the 540 x 960 window from the bottom-left.
constexpr int kPlay[] = {270, 290};
constexpr int kBuyGate[] = {75, 125};     // the HUD's first button
constexpr int kExtraBall[] = {465, 125};  // the HUD's last button
// Level 1's flexible gate: its right handle, and a point left of the gate's middle (the handle stops
// at the gate's shortest length there).
constexpr int kRightHandle[] = {350, 632};
constexpr int kPastTheMiddle[] = {248, 632};

class LevelEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("bs-level-e2e-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = (dir / "save.db").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Finger(double at, const char* phase, const int (&xy)[2]) {
        std::ostringstream s;
        s << R"({"at": )" << at << R"(, "finger": 0, "phase": ")" << phase << R"(", "x": )" << xy[0]
          << R"(, "y": )" << xy[1] << "}";
        return s.str();
    }
    static std::string Tap(double at, const int (&xy)[2]) {
        return Finger(at, "down", xy) + ", " + Finger(at + 0.05, "up", xy);
    }
    /// Runs the game for `seconds` on a fresh save with the input events; returns its output and leaves
    /// the dump of every object at the end in `dump`.
    std::string Run(double seconds, const std::string& events, json* dump = nullptr) {
        fs::remove(db);
        fs::path script = dir / "input.json", dumpFile = dir / "dump.json", out = dir / "out.txt";
        std::ofstream(script) << "[" << events << "]";
        std::string cmd = std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream run --headless --seconds " +
                          std::to_string(seconds) + " --save '" + db + "' --input '" + script.string() +
                          "' --dump '" + dumpFile.string() + "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        if (dump) {
            std::ifstream in(dumpFile);
            *dump = json::parse(in, nullptr, false);
            EXPECT_FALSE(dump->is_discarded()) << "no dump written";
        }
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), {});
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

    fs::path dir;
    std::string db;
};

TEST_F(LevelEndToEnd, LevelOneIsWonWithNoInputAndSoonerWithADragThatShortensItsGate) {
    // Levels start with 10 money plus the extra-ball button's 1000; nothing is bought in these runs.
    const std::string output = Run(60.0, Tap(1.0, kPlay));
    EXPECT_EQ(SavedLevel(), 2) << output;
    const double untouched = WinTime(output);
    ASSERT_GT(untouched, 0.0) << "level 1 was not won in 60 s without input";
    EXPECT_LT(untouched, 45.0);

    const std::string drag = Finger(1.6, "down", kRightHandle) + ", " + Finger(1.7, "move", {320, 632}) +
                             ", " + Finger(1.8, "move", {280, 632}) + ", " +
                             Finger(1.9, "move", kPastTheMiddle) + ", " + Finger(2.0, "up", kPastTheMiddle);
    const std::string dragged = Run(60.0, Tap(1.0, kPlay) + ", " + drag);
    EXPECT_EQ(SavedLevel(), 2) << dragged;
    const double shortened = WinTime(dragged);
    ASSERT_GT(shortened, 0.0);
    EXPECT_LT(shortened, untouched - 4.0) << "a gate at its shortest multiplies by 6 instead of 4";
    std::cout << "level 1 won after " << untouched << " s of play with no input, " << shortened
              << " s with its gate shortened\n";
}

TEST_F(LevelEndToEnd, TheBuyGateButtonChargesNothingThenFiftyAndRefusesWhenMoneyIsShort) {
    json first;
    Run(1.5, Tap(1.0, kPlay) + ", " + Tap(1.3, kBuyGate), &first);
    EXPECT_EQ(BoughtGates(first), 1);
    EXPECT_EQ(TextAt(first, "UI/Game/Money/Amount"), "1010") << "the first gate of a chunk is free";
    EXPECT_EQ(TextAt(first, "UI/Game/HUD/Buttons/Buy Gate/Price"), "$ 50");

    // A second gate, four extra balls (800), then a third gate the 160 left cannot pay for. All before
    // the first ball scores.
    json short_;
    std::string taps = Tap(1.0, kPlay) + ", " + Tap(1.3, kBuyGate) + ", " + Tap(1.5, kBuyGate);
    for (int i = 0; i < 4; ++i) taps += ", " + Tap(1.7 + 0.2 * i, kExtraBall);
    Run(2.8, taps + ", " + Tap(2.5, kBuyGate), &short_);
    EXPECT_EQ(BoughtGates(short_), 2);
    EXPECT_EQ(TextAt(short_, "UI/Game/Money/Amount"), "160")
        << "1010 - 50 - 4 x 200: the second gate cost 50";
    EXPECT_EQ(TextAt(short_, "UI/Game/HUD/Buttons/Buy Gate/Price"), "$ 200");
    EXPECT_EQ(Notification(short_), "No Enough Money!");
}

}  // namespace
