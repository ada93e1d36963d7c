// The autoplay command line of the real game executable, run headless: its flags pick the player and
// the levels, the printed lines and the --report file say the same, a named save is the one that
// advances, a recording of its game replays to the same end, and bad flags are refused. What the bot
// does in a level is tested in-process with the game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"
#include "support/ScratchFolderTest.h"

namespace {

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
};

TEST_F(AutoplayEndToEnd, TheLinesAndTheReportSayTheSameAndTheNamedSaveAdvances) {
    const std::string save = Path("bot.db"), report = Path("report.json");
    const auto [status, output] =
        Ballstream("autoplay --headless --level 1 --levels 1 --seconds 300 --save '" + save + "' --report '" +
                   report + "'");
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(SavedLevel(save), 2) << output;
    const json levels = json::parse(Read(report), nullptr, false);
    ASSERT_TRUE(levels.is_array() && levels.size() == 1) << Read(report);
    const json& r = levels[0];
    EXPECT_EQ(r.value("level", 0), 1);
    EXPECT_TRUE(r.value("won", false));
    EXPECT_NEAR(r.value("seconds", 0.0), WonAfter(output, 1), 0.01) << output;
    char counts[160];
    std::snprintf(
        counts, sizeof counts,
        "balls spawned %lld, scored %lld; money earned %lld, spent %lld; gates bought %d, upgrades %d, "
        "extra balls %d; peak live balls %lld, peak ball value %d",
        r.value("ballsSpawned", -1LL), r.value("ballsScored", -1LL), r.value("moneyEarned", -1LL),
        r.value("moneySpent", -1LL), r.value("gatesBought", -1), r.value("upgrades", -1),
        r.value("extraBalls", -1), r.value("peakLiveBalls", -1LL), r.value("peakBallValue", -1));
    EXPECT_NE(output.find(counts), std::string::npos) << counts << "\n" << output;
    for (const char* key : {"peakSimulationMs", "peakResidentMb", "realTimeRatio"})
        EXPECT_GT(r.value(key, 0.0), 0.0) << key;
}

TEST_F(AutoplayEndToEnd, TheFlagsPickThePlayer) {
    struct Case {
        const char* flag;
        const char* shows;   // a line only this player prints
        const char* absent;  // a line it never prints
    };
    const Case cases[] = {{"", "Bot => gate \"", "as the hint"},
                          {"--no-touch", "gates bought 0, upgrades 0, extra balls 0", "Bot => gate \""},
                          {"--newcomer", "Bot => as the hint", "Bot => gate \""}};
    for (const Case& c : cases) {
        const auto [status, output] =
            Ballstream(std::string("autoplay --headless --level 1 --levels 1 --seconds 40 ") + c.flag);
        ASSERT_EQ(status, 0) << output;
        EXPECT_NE(output.find(c.shows), std::string::npos) << c.flag << "\n" << output;
        EXPECT_EQ(output.find(c.absent), std::string::npos) << c.flag << "\n" << output;
    }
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
