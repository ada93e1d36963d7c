// The analytics event log: one JSON line per report, its own level count carried over from the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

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

// Gives each test a scratch folder and a strict reader for the log files written there.
class JsonLinesAnalyticsTest : public ScratchFolderTest {
protected:
    JsonLinesAnalyticsTest() : ScratchFolderTest("analytics") {}
    // Parsing throws on a line that is not whole JSON, so a damaged log fails the test rather than
    // being skipped over. A missing file gives an empty list.
    std::vector<nlohmann::json> Lines(const fs::path& path) {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(JsonLinesAnalyticsTest, EveryReportIsOneLineWithTimeEventAndLevel) {
    // The test does not create the \"nested\" folder, so the log has to make it before its first
    // line.
    const fs::path path = dir / "nested" / "analytics.jsonl";
    JsonLinesAnalytics log(path.string());
    // The clock counts milliseconds since 1970, so the trailing 250 becomes the \".250\" in the
    // expected time. A fixed clock makes the whole line comparable.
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
    // The level only rises after a completion: the failed try and its repeat are both level 1, the
    // completion itself is still reported as 1, and the next start is 2.
    std::vector<std::pair<std::string, int>> seen;
    for (auto& l : lines) seen.emplace_back(l["event"], l["level"]);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"gameplay_started", 1},
                                                              {"level_failed", 1},
                                                              {"gameplay_started", 1},
                                                              {"level_completed", 1},
                                                              {"gameplay_started", 2}}));
    EXPECT_EQ(log.Lines().size(), 5u);
}

// A new log on an existing file must continue its count, as happens when the game is started
// again.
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
    // Two completions from level 1 lead to 3, although the new object has reported nothing itself
    // yet.
    EXPECT_EQ(second.Level(), 3);
    second.GameplayStarted();
    auto lines = Lines(path);
    // Four lines from the first log and one from the second.
    ASSERT_EQ(lines.size(), 5u) << "appended, not overwritten";
    EXPECT_EQ(lines.back()["level"], 3);
}

TEST_F(JsonLinesAnalyticsTest, WithoutAPathLinesStayInMemoryAndAnUnwritableFileIsNamedOnce) {
    // An in-memory save has no folder to put a log beside, so the result is the empty path, which
    // the log below takes as memory only.
    EXPECT_EQ(JsonLinesAnalytics::PathBeside(":memory:"), "");
    EXPECT_EQ(JsonLinesAnalytics::PathBeside("/data/ballstream/save.db"), "/data/ballstream/analytics.jsonl");
    JsonLinesAnalytics memory("");
    memory.GameplayStarted();
    EXPECT_EQ(memory.Lines().size(), 1u);

    engine::LogCapture capture;
    fs::create_directories(dir / "taken");  // a folder where the file should be
    JsonLinesAnalytics blocked((dir / "taken").string());
    blocked.GameplayStarted();
    blocked.LevelFailed();
    EXPECT_FALSE(blocked.Healthy());
    // Two reports could not be written, yet the path is named once, so a lasting fault does not
    // flood the log.
    EXPECT_EQ(capture.Count("cannot append to " + (dir / "taken").string()), 1);
    EXPECT_EQ(blocked.Lines().size(), 2u);
}

TEST_F(JsonLinesAnalyticsTest, ALastLineCutShortIsEndedSoTheNextReportStandsOnItsOwn) {
    const fs::path path = dir / "analytics.jsonl";
    // The second line breaks off inside the event name and has no newline, as after a crash in the
    // middle of a write.
    Write("analytics.jsonl",
          "{\"time\": \"2024-05-01T12:00:00.250Z\", \"event\": \"level_completed\", \"level\": 1}\n"
          "{\"time\": \"2024-05-01T12:01:00.250Z\", \"event\": \"level_comp");
    engine::LogCapture capture;
    JsonLinesAnalytics log(path.string());
    // The last whole line is a completion of level 1, so the count goes on at 2.
    EXPECT_EQ(log.Level(), 2) << "counted from the last whole line";
    log.GameplayStarted();
    log.LevelCompleted();
    EXPECT_TRUE(capture.Contains("cut short")) << "the damage is told";

    // Read as raw text because Lines() would throw on the torn line.
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Two lines from before and two new ones. Without a newline added after the torn one, the
    // first report would have been glued to it and only three would remain.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "{\"time\": \"2024-05-01T12:01:00.250Z\", \"event\": \"level_comp")
        << "the torn line is kept as it was";
    EXPECT_EQ(nlohmann::json::parse(lines[2])["event"], "gameplay_started");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["level"], 2);
    EXPECT_TRUE(log.Healthy());
}

TEST_F(JsonLinesAnalyticsTest, OnlyTheTailOfTheLogIsReadForTheLevelCount) {
    // A terabyte with nothing in it, then one line: read whole, it would never end.
    const fs::path path = dir / "analytics.jsonl";
    // resize_file works only on an existing file, so an empty one is written first.
    Write("analytics.jsonl", "");
    std::error_code ec;
    // 1 << 40 bytes is one tebibyte. Where the file system supports holes, the file takes up
    // almost no real space.
    fs::resize_file(path, 1ull << 40, ec);
    if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
    // The leading newline ends the long run of zero bytes, so the JSON stands on a line of its
    // own. The temporary stream closes at the end of the statement, before the log opens the file.
    std::ofstream(path, std::ios::app | std::ios::binary)
        << "\n{\"time\": \"2024-05-01T12:00:00.250Z\", \"event\": \"level_failed\", \"level\": 7}\n";
    JsonLinesAnalytics log(path.string());
    // The last line is a failure at level 7, so the count stays at 7; the completion below then
    // takes it to 8.
    EXPECT_EQ(log.Level(), 7);
    log.LevelCompleted();
    EXPECT_EQ(log.Level(), 8);
    EXPECT_TRUE(log.Healthy());
}

TEST_F(JsonLinesAnalyticsTest, APathThatIsNoRegularFileIsNeitherReadNorWritten) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string says;
    };
    // Reading /dev/zero would never reach an end, and writing to /dev/full fails with a full-disk
    // error, so both must be recognised by type before any access.
    const Case cases[] = {
        {fifo.string(), "is a pipe"}, {"/dev/zero", "is a device"}, {"/dev/full", "is a device"}};
    for (const Case& c : cases) {
        engine::LogCapture capture;
        JsonLinesAnalytics log(c.path);  // a pipe would hold this until someone wrote to it
        // Nothing was read, so the count starts at 1.
        EXPECT_EQ(log.Level(), 1) << c.path;
        log.GameplayStarted();
        log.LevelCompleted();
        EXPECT_FALSE(log.Healthy()) << c.path;
        // Two reports follow the opening, but the reason is still logged only once.
        EXPECT_EQ(capture.Count(c.path + ": " + c.says), 1) << c.path;
        EXPECT_EQ(log.Lines().size(), 2u) << "kept in memory";
    }
}

}  // namespace
