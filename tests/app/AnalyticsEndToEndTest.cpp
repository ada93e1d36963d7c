// The game executable headless: a game started with PLAY and won by play (level 1 wins with no
// further touch) leaves the gameplay-started and level-completed lines, in that order, in
// analytics.jsonl beside the save file, or in the file --analytics names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

class AnalyticsEndToEnd : public ScratchFolderTest {
protected:
    AnalyticsEndToEnd() : ScratchFolderTest("analytics-e2e") {}

    // PLAY at 1 s, then no touch: the balls fill the goal and the level is won well inside the run
    // (an interstitial comes after 60 s of play and closes by itself).
    void PlayAndWin(const std::string& extraFlags) {
        const fs::path script = dir / "input.json";
        std::ofstream(script) << R"([{"at": 1.0, "finger": 0, "phase": "down", "x": 270, "y": 290},
            {"at": 1.05, "finger": 0, "phase": "up", "x": 270, "y": 290}])";
        const std::string cmd = std::string(BALLSTREAM_BINARY_DIR) +
                                "/app/ballstream run --headless --scene Game --seconds 260 --save '" +
                                (dir / "save.db").string() + "' --input '" + script.string() + "' " +
                                extraFlags + " > '" + (dir / "out.txt").string() + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static std::vector<std::string> Events(const fs::path& path) {
        std::vector<std::string> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(j.is_discarded()) << line;
            if (j.is_discarded()) continue;
            EXPECT_TRUE(j.contains("time"));
            EXPECT_EQ(j.value("level", 0), 1);
            out.push_back(j.value("event", ""));
        }
        return out;
    }
};

TEST_F(AnalyticsEndToEnd, AStartedAndWonGameIsLoggedBesideTheSaveFile) {
    PlayAndWin("");
    EXPECT_EQ(Events(dir / "analytics.jsonl"),
              (std::vector<std::string>{"gameplay_started", "level_completed"}));
}

TEST_F(AnalyticsEndToEnd, TheAnalyticsFlagPutsTheLogElsewhere) {
    const fs::path elsewhere = dir / "logs" / "events.jsonl";
    PlayAndWin("--analytics '" + elsewhere.string() + "'");
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
    EXPECT_EQ(Events(elsewhere), (std::vector<std::string>{"gameplay_started", "level_completed"}));
}

}  // namespace
