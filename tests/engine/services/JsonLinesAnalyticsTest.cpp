// The analytics event log: one JSON line per report, its own level count carried over from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/JsonLinesAnalytics.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using engine::JsonLinesAnalytics;

class JsonLinesAnalyticsTest : public ScratchFolderTest {
protected:
    JsonLinesAnalyticsTest() : ScratchFolderTest("analytics") {}
    // Reads the file itself and not the log's own list, so it proves what was written. A line that
    // is not valid JSON makes parse throw, which fails the test; a missing file gives an empty
    // list.
    std::vector<nlohmann::json> Lines(const fs::path& path) {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(JsonLinesAnalyticsTest, EveryReportIsOneLineWithTimeEventAndLevel) {
    // The test does not create "nested", so the log has to make the folder before it can write.
    const fs::path path = dir / "nested" / "analytics.jsonl";
    JsonLinesAnalytics log(path.string());
    // A fixed time in milliseconds is needed because the first line is compared whole, its time
    // included.
    log.clock = [] { return 1714564800250LL; };  // 2024-05-01 12:00:00.250 UTC
    log.GameplayStarted();
    log.LevelFailed();
    log.GameplayStarted();
    log.LevelCompleted();
    log.GameplayStarted();
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              nlohmann::json::parse(
                  R"({"time": "2024-05-01T12:00:00.250Z", "event": "gameplay_started", "level": 1})"));
    // A failed level keeps its number. A completed one is reported under its own number and raises
    // the count afterwards, so only the last start carries 2.
    std::vector<std::pair<std::string, int>> seen;
    for (auto& l : lines) seen.emplace_back(l["event"], l["level"]);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"gameplay_started", 1},
                                                              {"level_failed", 1},
                                                              {"gameplay_started", 1},
                                                              {"level_completed", 1},
                                                              {"gameplay_started", 2}}));
    EXPECT_EQ(log.Lines().size(), 5u);
}

TEST_F(JsonLinesAnalyticsTest, TheLevelCountGoesOnFromTheLinesAlreadyInTheFile) {
    const fs::path path = dir / "analytics.jsonl";
    {
        JsonLinesAnalytics first(path.string());
        first.GameplayStarted();
        first.LevelCompleted();
        first.GameplayStarted();
        first.LevelCompleted();
    }
    JsonLinesAnalytics second(path.string());
    // Counting starts at 1 and the file holds two completed levels, so the next one is 3.
    EXPECT_EQ(second.Level(), 3);
    second.GameplayStarted();
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 5u) << "appended, not overwritten";
    EXPECT_EQ(lines.back()["level"], 3);
}

TEST_F(JsonLinesAnalyticsTest, WithoutAPathLinesStayInMemoryAndAnUnwritableFileIsNamedOnce) {
    EXPECT_EQ(JsonLinesAnalytics::PathBeside(":memory:"), "");
    EXPECT_EQ(JsonLinesAnalytics::PathBeside("/data/ballstream/save.db"), "/data/ballstream/analytics.jsonl");
    JsonLinesAnalytics memory("");
    memory.GameplayStarted();
    EXPECT_EQ(memory.Lines().size(), 1u);

    engine::LogCapture capture;
    fs::create_directories(dir / "taken");  // a folder where the file should be
    JsonLinesAnalytics blocked((dir / "taken").string());
    // Both reports fail to reach the disk, yet the message is expected once, and both lines are
    // still kept in memory.
    blocked.GameplayStarted();
    blocked.LevelFailed();
    EXPECT_FALSE(blocked.Healthy());
    EXPECT_EQ(capture.Count("cannot append to " + (dir / "taken").string()), 1);
    EXPECT_EQ(blocked.Lines().size(), 2u);
}

}  // namespace
