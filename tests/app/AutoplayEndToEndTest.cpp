// Runs the autoplay bot of the real game executable headless: it wins level 1 (the saved level index
// advances), sooner than the player who only taps through the menus, and its report agrees with its
// printed lines. A bot that plays in a recording replays to the same end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AutoplayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = ScratchDirForThisTest("autoplay");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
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

    fs::path dir;
};

TEST_F(AutoplayEndToEnd, TheBotWinsLevelOneFasterThanNoTouchAndTheSaveAdvances) {
    const std::string save = Path("bot.db"), idle = Path("idle.db"), report = Path("report.json");
    const auto [status, output] =
        Ballstream("autoplay --headless --level 1 --levels 1 --seconds 120 --save '" + save + "' --report '" +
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
    EXPECT_GT(levels[0].value("moneySpent", 0), 0);
    EXPECT_GT(levels[0].value("moneyEarned", 0), 0);

    const auto [idleStatus, idleOutput] =
        Ballstream("autoplay --headless --no-touch --level 1 --levels 1 --seconds 120 --save '" + idle + "'");
    ASSERT_EQ(idleStatus, 0) << idleOutput;
    EXPECT_EQ(SavedLevel(idle), 2) << idleOutput;
    const double untouched = WonAfter(idleOutput, 1);
    ASSERT_GT(untouched, 0.0) << idleOutput;
    EXPECT_LT(bot, untouched * 0.75) << "the bot plays; the other only taps PLAY";
    EXPECT_NE(idleOutput.find("gates bought 0, upgrades 0, extra balls 0"), std::string::npos) << idleOutput;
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
                             "autoplay --headless --input x.json", "autoplay --headless --bogus 1"}) {
        const auto [status, output] = Ballstream(args);
        EXPECT_EQ(WEXITSTATUS(status), 2) << output;
        EXPECT_NE(output.find("ballstream: "), std::string::npos) << output;
    }
}

}  // namespace
