// Runs the autoplay bot of the real game executable headless: it wins level 1 (the saved level index
// advances), sooner than the player who only taps through the menus, and its report agrees with its
// printed lines; it turns a bounce corner that sends the balls away; a recording of its game replays to
// the same end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AutoplayEndToEnd : public ScratchFolderTest {
protected:
    AutoplayEndToEnd() : ScratchFolderTest("autoplay") {}

    /// Runs `ballstream <args>` and returns its status and what it printed.
    std::pair<int, std::string> Ballstream(const std::string& args) {
        const std::string out = Path("out.txt");
        const std::string cmd =
            std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream " + args + " > '" + out + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return {status, cmd + "\n" + Read(out)};
    }
    int SavedLevel(const std::string& save) {
        engine::Engine e;
        engine::SaveFile file(e, save);
        return file.GetInt("CurrentLevelIndexStoreKey", -1);
    }
    /// The seconds on the "level N: won after S s" line, or -1.
    static double WonAfter(const std::string& output, int level) {
        std::smatch m;
        const std::regex line("level " + std::to_string(level) + R"(: won after ([0-9.]+) s of play)");
        return std::regex_search(output, m, line) ? std::stod(m[1]) : -1.0;
    }

    /// A copy of the content in the scratch folder with `level` in place of level 1.
    fs::path CopyContentWithLevelOne(const json& level) {
        const fs::path content = dir / "content";
        fs::copy(BALLSTREAM_SOURCE_DIR "/content", content,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        std::ofstream(content / "prefabs" / "levels" / "Level1.json", std::ios::trunc) << level.dump(1);
        return content;
    }
    /// The object named `name` at or below `o` in a dump, or nullptr.
    static const json* Find(const json& o, const std::string& name) {
        if (o.value("name", "") == name) return &o;
        if (o.contains("children"))
            for (const json& c : o["children"])
                if (const json* found = Find(c, name)) return found;
        return nullptr;
    }
};

TEST_F(AutoplayEndToEnd, TheBotWinsLevelOneFasterThanNoTouchAndTheSaveAdvances) {
    // Level 1 as the content has it; the bot has five minutes of play.
    const std::string save = Path("bot.db"), idle = Path("idle.db"), report = Path("report.json");
    const auto [status, output] =
        Ballstream("autoplay --headless --level 1 --levels 1 --seconds 300 --save '" + save + "' --report '" +
                   report + "'");
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(SavedLevel(save), 2) << output;
    const double bot = WonAfter(output, 1);
    ASSERT_GT(bot, 0.0) << output;

    // The report holds what the line says, with the bot's purchases in it.
    const json levels = json::parse(Read(report), nullptr, false);
    ASSERT_TRUE(levels.is_array() && levels.size() == 1) << Read(report);
    EXPECT_EQ(levels[0].value("level", 0), 1);
    EXPECT_TRUE(levels[0].value("won", false));
    EXPECT_NEAR(levels[0].value("seconds", 0.0), bot, 0.01);
    EXPECT_GT(levels[0].value("ballsScored", 0), 0);
    EXPECT_GE(levels[0].value("ballsSpawned", 0), levels[0].value("ballsScored", 0));
    EXPECT_GT(levels[0].value("gatesBought", 0), 0) << "the first gate of a chunk is free";
    EXPECT_GT(levels[0].value("upgrades", 0), 0) << "the money the level starts with buys upgrades";
    EXPECT_GT(levels[0].value("moneySpent", 0), 0);
    EXPECT_GT(levels[0].value("moneyEarned", 0), 0);
    // What the run cost: balls in play (within the Game scene's budget), memory, time.
    EXPECT_GT(levels[0].value("peakLiveBalls", 0), 20);
    EXPECT_LE(levels[0].value("peakLiveBalls", 0), 1000);
    EXPECT_GE(levels[0].value("peakBallValue", 0), 1);
    EXPECT_GT(levels[0].value("peakSimulationMs", 0.0), 0.0);
    EXPECT_GT(levels[0].value("peakResidentMb", 0.0), 1.0);
    EXPECT_GT(levels[0].value("realTimeRatio", 0.0), 1.0) << "headless runs faster than real time";

    // Given a third longer than the bot took, the player who only taps PLAY has not won yet.
    const auto [idleStatus, idleOutput] =
        Ballstream("autoplay --headless --no-touch --level 1 --levels 1 --seconds " +
                   std::to_string(bot * 1.34 + 0.5) + " --save '" + idle + "'");
    ASSERT_EQ(idleStatus, 0) << idleOutput;
    EXPECT_EQ(SavedLevel(idle), 1) << idleOutput;
    EXPECT_NE(idleOutput.find("level 1: not won after"), std::string::npos) << idleOutput;
    EXPECT_NE(idleOutput.find("gates bought 0, upgrades 0, extra balls 0"), std::string::npos) << idleOutput;
}

// A one-chunk level of its own, played as level 1: walls, a ceiling, a shredder below, the tube at
// `tubeX`, a goal that needs 2000 balls (so the chunk outlasts the run) and `parts`; no gate spots.
json FixtureLevel(double tubeX, const json& parts) {
    auto box = [](const char* name, std::vector<double> at, std::vector<double> size) {
        return json{{"name", name},
                    {"layer", 10},
                    {"transform", {{"localPosition", at}}},
                    {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
    };
    json chunk = {
        {"name", "Chunk 1"},
        {"components",
         {{{"type", "LevelChunk"},
           {"focusPoint", "Level 1/Chunk 1/Focus"},
           {"chunkGoal", "Level 1/Chunk 1/Goal#Goal"},
           {"gateSpawnPoints", json::array()},
           {"giftSpawnPoints", json::array()}}}},
        {"children",
         {{{"name", "Focus"}, {"transform", {{"localPosition", {0, 1.5, 0}}}}},
          {{"name", "Tube"}, {"prefab", "Tube"}, {"transform", {{"localPosition", {tubeX, 3.55, 0}}}}},
          {{"name", "Goal"},
           {"prefab", "Goal"},
           {"transform", {{"localPosition", {0, -2.7, 0}}}},
           {"components", {{{"type", "Goal"}, {"maxHealth", 2000}}}}}}}};
    for (const json& part : parts) chunk["children"].push_back(part);
    return {{"name", "Level 1"},
            {"components",
             {{{"type", "Level"}, {"maxGatesInLevel", 4}, {"chunks", {"Level 1/Chunk 1#LevelChunk"}}}}},
            {"children",
             {box("Left Wall", {-3.15, -0.1, 0}, {0.3, 11, 1}),
              box("Right Wall", {3.15, -0.1, 0}, {0.3, 11, 1}), box("Ceiling", {0, 5.4, 0}, {6.6, 0.3, 1}),
              json::parse(R"({"name": "Shredder", "transform": {"localPosition": [0, -7.1, 0]}, "components":
                  [{"type": "BoxCollider", "isTrigger": true, "size": [16, 1, 2]}, {"type": "Shredder"}]})"),
              chunk}}};
}

// The tube right of a flexible gate's middle, the gate at its longest (x2).
json OffCentreGateLevel() {
    return FixtureLevel(0.9, {{{"name", "Flexible Gate 1"},
                               {"prefab", "FlexibleGate"},
                               {"transform", {{"localPosition", {0, 1.7, 0}}}},
                               {"components", {{{"type", "FlexibleGate"}, {"startLength", 3.0}}}}}});
}

// One bounce corner under the tube, authored to throw the balls up to the left, over a pit that
// destroys whatever falls beside the tube; thrown to the right they fall into the goal.
json CornerLevel() {
    return FixtureLevel(
        -2.0, {{{"name", "Corner"},
                {"prefab", "BounceCorner"},
                {"transform", {{"localPosition", {-2.0, 2.3, 0.0}}, {"localRotation", {0, 0, 135}}}}},
               json::parse(R"({"name": "Pit", "transform": {"localPosition": [-2.2, 0, 0]},
                "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1.9, 2, 2]},
                               {"type": "Shredder"}]})")});
}

// The turn of the object named `name` about z at the end of a run (degrees in [0, 360)), or -1.
double TurnOf(const json& o, const std::string& name) {
    if (o.value("name", "") == name && o.contains("transform"))
        return std::fmod(o["transform"]["localRotation"][2].get<double>() + 360.0, 360.0);
    if (o.contains("children"))
        for (const json& c : o["children"])
            if (double turn = TurnOf(c, name); turn >= 0.0) return turn;
    return -1.0;
}

TEST_F(AutoplayEndToEnd, AFlexibleGateIsShortenedWhereTheStreamCrossesIt) {
    const fs::path content = CopyContentWithLevelOne(OffCentreGateLevel());
    const std::string dumpFile = Path("dump.json");
    const auto [status, output] = Ballstream("autoplay --headless --scene Game --seconds 20 --content '" +
                                             content.string() + "' --dump '" + dumpFile + "'");
    ASSERT_EQ(status, 0) << output;
    const json dump = json::parse(Read(dumpFile), nullptr, false);
    const json* gate = nullptr;
    if (dump.contains("scenes"))
        for (const json& scene : dump["scenes"])
            for (const json& root : scene["objects"])
                if (!gate) gate = Find(root, "Flexible Gate 1");
    ASSERT_NE(gate, nullptr) << "no gate in the dump";
    const json* right = Find(*gate, "Right Handle");
    const json* left = Find(*gate, "Left Handle");
    ASSERT_TRUE(right && left);
    const double rx = (*right)["transform"]["localPosition"][0],
                 lx = (*left)["transform"]["localPosition"][0];
    // The shortest gate multiplies by 6; its middle goes under the tube (0.9 right of the gate's).
    EXPECT_LT(rx - lx, 1.2) << "right handle at " << rx << ", left at " << lx;
    EXPECT_NEAR((rx + lx) * 0.5, 0.9, 0.35) << "right handle at " << rx << ", left at " << lx;
}

TEST_F(AutoplayEndToEnd, ACornerThatThrowsTheBallsAwayIsTurnedToTheWayThatScores) {
    const fs::path content = CopyContentWithLevelOne(CornerLevel());

    auto play = [&](const std::string& player, double* turn) {
        const std::string dump = Path(player + "-dump.json"), report = Path(player + ".json");
        const auto [status, output] =
            Ballstream("autoplay --headless --scene Game --seconds 45 " + player + " --content '" +
                       content.string() + "' --dump '" + dump + "' --report '" + report + "'");
        EXPECT_EQ(status, 0) << output;
        const json end = json::parse(Read(dump), nullptr, false);
        *turn = -1.0;
        if (end.contains("scenes"))
            for (const json& scene : end["scenes"])
                for (const json& root : scene["objects"])
                    if (double t = TurnOf(root, "Corner"); t >= 0.0) *turn = t;
        const json levels = json::parse(Read(report), nullptr, false);
        return levels.is_array() && !levels.empty() ? levels[0].value("ballsScored", 0) : -1;
    };
    double botTurn = 0.0, idleTurn = 0.0;
    const int botScored = play("", &botTurn), idleScored = play("--no-touch", &idleTurn);
    EXPECT_NEAR(idleTurn, 135.0, 1.0) << "nobody touched it";
    // Either way that throws to the right: down (315) or up (45).
    EXPECT_TRUE(std::abs(botTurn - 315.0) < 1.0 || std::abs(botTurn - 45.0) < 1.0) << botTurn;
    EXPECT_GT(botScored, 4 * std::max(idleScored, 1)) << botScored << " against " << idleScored;
}

TEST_F(AutoplayEndToEnd, ARecordedAutoplayReplaysToTheSameEnd) {
    // The bot's fingers go through the input path a recording captures, so its game is a replay file.
    const std::string recording = Path("bot.json");
    const auto [status, output] =
        Ballstream("autoplay --headless --level 1 --levels 1 --seconds 60 --save '" + Path("a.db") +
                   "' --record '" + recording + "' --hash");
    ASSERT_EQ(status, 0) << output;
    const auto [replayStatus, replay] =
        Ballstream("run --headless --save '" + Path("b.db") + "' --input '" + recording + "' --hash");
    ASSERT_EQ(replayStatus, 0) << replay;
    std::smatch a, b;
    const std::regex hash("dump hash: ([0-9a-f]{16})");
    ASSERT_TRUE(std::regex_search(output, a, hash)) << output;
    ASSERT_TRUE(std::regex_search(replay, b, hash)) << replay;
    EXPECT_EQ(a[1], b[1]);
}

// The newcomer's moves, in order, from its "Bot => " lines after PLAY.
std::vector<std::string> Moves(const std::string& output) {
    std::vector<std::string> moves;
    const std::regex line("Bot => ([^\n]*)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator();
         ++it)
        if ((*it)[1] != "tap StartGame" && (*it)[1] != "tap the ad") moves.push_back((*it)[1]);
    return moves;
}

TEST_F(AutoplayEndToEnd, TheNewcomerDoesOnlyWhatTheHintsShowAndAgainWhatTheyShowedOnce) {
    // Level 1: the drag the finger shows, then each HUD button as it pulses, once each; after that
    // only what was shown: a handle of each gate pulled in, and a button once shown bought again.
    auto [status, output] = Ballstream("autoplay --headless --newcomer --level 1 --levels 1 --seconds 120");
    ASSERT_EQ(status, 0) << output;
    std::vector<std::string> lessons, shownButtons;
    bool dragShown = false;
    for (const std::string& move : Moves(output)) {
        if (move.rfind("as the hint", 0) == 0) {
            dragShown = dragShown || move == "as the hint \"Drag\" shows";
            lessons.push_back(move);
        } else if (move.rfind("pull in gate", 0) == 0) {
            EXPECT_TRUE(dragShown) << move << " before the drag was shown";
        } else if (move.size() > 6 && move.ends_with(" again")) {
            const std::string button = move.substr(0, move.size() - 6);
            EXPECT_NE(std::find(shownButtons.begin(), shownButtons.end(), button), shownButtons.end())
                << move << " before its pulse showed it";
        } else {
            shownButtons.push_back(move);
            lessons.push_back(move);
        }
    }
    EXPECT_EQ(lessons, (std::vector<std::string>{"as the hint \"Drag\" shows", "tap Buy Gate",
                                                 "tap Spawn Rate", "tap Income", "tap Extra Ball"}))
        << output;
    EXPECT_GT(WonAfter(output, 1), 0.0) << output;

    // Level 3: the corner of chunk 1 is tapped as its hint shows; a later corner (chunk 3's, or level
    // 4's chunk 2), with no hint left to show it, is tapped all the same, once a chunk.
    std::tie(status, output) =
        Ballstream("autoplay --headless --newcomer --level 3 --levels 2 --seconds 600");
    ASSERT_EQ(status, 0) << output;
    const std::vector<std::string> moves = Moves(output);
    const auto at = [&](const std::string& move) { return std::find(moves.begin(), moves.end(), move); };
    ASSERT_NE(at("as the hint \"Corner\" shows"), moves.end()) << output;
    EXPECT_NE(at("as the hint \"Wall\" shows"), moves.end()) << output;
    const std::regex chunkEnd("Chunk [0-9]+ reached|Level complete");
    const std::string remembered = "Bot => tap corner \"Bounce Corner 1\" as once shown";
    size_t tapsRemembered = 0;
    for (auto it = std::sregex_token_iterator(output.begin(), output.end(), chunkEnd, -1);
         it != std::sregex_token_iterator(); ++it) {
        const std::string chunk = *it;
        size_t taps = 0;
        for (size_t p = chunk.find(remembered); p != std::string::npos; p = chunk.find(remembered, p + 1))
            ++taps;
        EXPECT_LE(taps, 1u) << output;
        tapsRemembered += taps;
    }
    EXPECT_GE(tapsRemembered, 1u) << output;
    for (const std::string& move : moves)
        EXPECT_TRUE(move.rfind("as the hint", 0) == 0 || move.rfind("tap ", 0) == 0 ||
                    move.rfind("slide wall", 0) == 0 || move.rfind("pull in gate", 0) == 0)
            << "nothing of the bot's search: " << move;
    EXPECT_EQ(output.find("Bot => gate"), std::string::npos) << output;
}

TEST_F(AutoplayEndToEnd, BadFlagsAreRefused) {
    for (const char* args : {"autoplay --headless --level 0", "autoplay --headless --levels x",
                             "autoplay --headless --input x.json", "autoplay --headless --bogus 1",
                             "autoplay --headless --newcomer --no-touch"}) {
        const auto [status, output] = Ballstream(args);
        EXPECT_EQ(WEXITSTATUS(status), 2) << output;
        EXPECT_NE(output.find("ballstream: "), std::string::npos) << output;
    }
}

}  // namespace
