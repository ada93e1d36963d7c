// Records sessions of the real game executable and replays them: a replay reaches the same end (the
// same hash of the dump, the same save), and a changed recording does not.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/RequireDevice.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ReplayEndToEnd : public ScratchFolderTest {
protected:
    ReplayEndToEnd() : ScratchFolderTest("replay") {}

    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    struct Result {
        int status;
        std::string output;
    };
    /// The command the runs below give.
    std::string command = "run";
    /// Runs ballstream with `args` and --hash on a fresh save `save` (a file in the scratch folder);
    /// `fresh` false keeps what the save holds.
    Result RunRaw(const std::string& args, const std::string& save, const std::string& env = "",
                  bool fresh = true) {
        if (fresh) fs::remove(Path(save));
        std::string out = Path("out.txt");
        std::string cmd = env + " " + std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream " + command +
                          " " + args + " --hash --save '" + Path(save) + "' > '" + out + "' 2>&1";
        int status = std::system(cmd.c_str());
        return {status, cmd + "\n" + Read(out)};
    }
    /// The same, expected to work; returns the hash it prints, or "" when it printed none.
    std::string Run(const std::string& args, const std::string& save, const std::string& env = "") {
        Result r = RunRaw(args, save, env);
        EXPECT_EQ(r.status, 0) << r.output;
        size_t at = r.output.find("dump hash: ");
        EXPECT_NE(at, std::string::npos) << r.output;
        return at == std::string::npos ? "" : r.output.substr(at + 11, 16);
    }
    /// Every row of a save, in key order.
    std::string SaveRows(const std::string& save) {
        sqlite3* db = nullptr;
        std::string rows;
        if (sqlite3_open_v2(Path(save).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "SELECT space, key, kind, quote(value) FROM entries ORDER BY space, key",
                                   -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW)
                    for (int c = 0; c < 4; ++c)
                        rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))) +
                                (c == 3 ? "\n" : " ");
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        EXPECT_FALSE(rows.empty()) << "nothing saved in " << save;
        return rows;
    }
};

// A session through the menus: PLAY (at 270, 290 of the 540 x 960 screen), a drag that slides between
// its points, the pause key pair, and the window losing and regaining focus.
constexpr const char* kSession = R"([
    {"at": 1.5, "finger": 0, "phase": "down", "x": 270, "y": 290},
    {"at": 1.55, "finger": 0, "phase": "up", "x": 270, "y": 290},
    {"at": 2.0, "finger": 1, "phase": "down", "x": 120, "y": 520},
    {"at": 2.3, "finger": 1, "phase": "move", "x": 380, "y": 470},
    {"at": 2.4, "finger": 1, "phase": "up", "x": 380, "y": 470},
    {"at": 2.8, "keys": ["LeftShift", "P"]},
    {"at": 3.0, "keys": ["LeftShift", "P"]},
    {"at": 3.3, "focus": false},
    {"at": 3.6, "focus": true}])";

TEST_F(ReplayEndToEnd, ARecordedSessionReplaysToTheSameHashAndSave) {
    Write("session.json", kSession);
    std::string played = Run("--headless --seconds 4.5 --input '" + Path("session.json") + "' --record '" +
                                 Path("recording.json") + "'",
                             "played.db");
    std::string replayed =
        Run("--headless --input '" + Path("recording.json") + "' --record '" + Path("again.json") + "'",
            "replayed.db");
    EXPECT_EQ(replayed, played);
    EXPECT_EQ(SaveRows("replayed.db"), SaveRows("played.db"));
    EXPECT_EQ(Read(Path("again.json")), Read(Path("recording.json"))) << "a replay records what it replays";

    json recording = json::parse(Read(Path("recording.json")));
    EXPECT_EQ(recording["steps"].size(), 270u) << "4.5 s of 1/60 s frames";
    int moves = 0;
    for (const json& e : recording["events"]) moves += e.value("finger", -1) == 1 && e["phase"] == "move";
    EXPECT_GE(moves, 17) << "the drag is recorded frame by frame";

    // Without the tap on PLAY the game never starts: another end.
    json edited = recording;
    edited["events"] = json::array();
    for (const json& e : recording["events"])
        if (e.value("finger", -1) != 0) edited["events"].push_back(e);
    Write("edited.json", edited.dump());
    EXPECT_NE(Run("--headless --input '" + Path("edited.json") + "'", "edited.db"), played);
}

TEST_F(ReplayEndToEnd, AReplayStepsTheRecordedTimeStepsNotAFixedOne) {
    // Uneven steps as a busy window gives them; the balls of the sandbox move by them.
    json steps = json::array();
    for (int i = 0; i < 90; ++i) steps.push_back(i % 3 == 0 ? 0.035 : 0.009);
    Write("uneven.json", json{{"steps", steps}, {"events", json::array()}}.dump());
    std::string uneven = Run("--headless --scene Sandbox --input '" + Path("uneven.json") + "' --record '" +
                                 Path("recorded.json") + "'",
                             "a.db");
    EXPECT_EQ(Run("--headless --scene Sandbox --input '" + Path("recorded.json") + "'", "b.db"), uneven);
    json recorded = json::parse(Read(Path("recorded.json")));
    ASSERT_EQ(recorded["steps"].size(), 90u);
    for (size_t i = 0; i < 90; ++i)
        EXPECT_EQ(recorded["steps"][i].get<float>(), steps[i].get<float>()) << "step " << i;

    // The same frames at 1/60 s, and the same time in other steps, end elsewhere.
    EXPECT_NE(Run("--headless --scene Sandbox --seconds 1.5", "c.db"), uneven);
    json shuffled = steps;
    std::swap(shuffled[0], shuffled[89]);
    for (int i = 0; i < 30; ++i) std::swap(shuffled[3 * i], shuffled[3 * i + 1]);
    Write("shuffled.json", json{{"steps", shuffled}, {"events", json::array()}}.dump());
    std::string other = Run("--headless --scene Sandbox --input '" + Path("shuffled.json") + "'", "d.db");
    EXPECT_NE(other, uneven);
}

TEST_F(ReplayEndToEnd, AWindowRecordingReplaysHeadlessToTheSameHash) {
    // A second of real frames in an offscreen window: their steps are whatever the machine gave.
    Result window = RunRaw("--scene Sandbox --seconds 1 --record '" + Path("window.json") + "'", "window.db",
                           "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
    BS_REQUIRE_DEVICE(window.status == 0, "no window: " << window.output);
    size_t at = window.output.find("dump hash: ");
    ASSERT_NE(at, std::string::npos) << window.output;
    json recording = json::parse(Read(Path("window.json")));
    ASSERT_FALSE(recording["steps"].empty());
    EXPECT_EQ(Run("--headless --scene Sandbox --input '" + Path("window.json") + "'", "replay.db"),
              window.output.substr(at + 11, 16));
}

// A recording names what its run began from; a replay that begins elsewhere (other content, seed,
// first scene or save) still plays, but says what differs and ends with status 1.
TEST_F(ReplayEndToEnd, AReplayThatDoesNotBeginWhereItsRecordingDidSaysWhatDiffersAndEndsWithOne) {
    const std::string recording = Path("recording.json");
    const std::string played =
        Run("--headless --scene Sandbox --seconds 1 --seed 7 --record '" + recording + "'", "played.db");
    json origin = json::parse(Read(recording))["origin"];
    EXPECT_EQ(origin["seed"], 7);
    EXPECT_EQ(origin["scene"], "Sandbox");
    EXPECT_EQ(origin["save"], json::object()) << "recorded on a fresh save";
    ASSERT_EQ(Run("--headless --input '" + recording + "'", "same.db"), played)
        << "the seed and the scene come from the recording";

    // Content with one byte more in a file the Sandbox does not even read.
    fs::copy(BALLSTREAM_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
    std::ofstream(dir / "content" / "build.json", std::ios::app) << " ";
    // A save that holds what a game of the Game scene saved.
    Write("session.json", kSession);
    Run("--headless --seconds 4.5 --input '" + Path("session.json") + "'", "used.db");
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--content '" + (dir / "content").string() + "'", "the content differs"},
        {"--seed 8", "the seed differs (8 here, 7 recorded)"},
        {"--scene Game", "the first scene differs (\"Game\" here, \"Sandbox\" recorded)"},
        {"", "the save differs ("},
    };
    for (const Case& c : cases) {
        const bool save = c.args.empty();
        Result r = RunRaw("--headless --input '" + recording + "' " + c.args, save ? "used.db" : "other.db",
                          "", !save);
        EXPECT_EQ(WEXITSTATUS(r.status), 1) << r.output;
        EXPECT_NE(r.output.find("the replay does not start where its recording did: " + c.says),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("dump hash: "), std::string::npos) << "it is still played\n" << r.output;
    }
}

// The autoplay of a later level begins on a save that holds that level: its replay on a save that holds
// nothing starts from the recorded one and ends where the autoplay did.
TEST_F(ReplayEndToEnd, AReplayOnAFreshSaveStartsFromTheSaveTheRecordingBeganOn) {
    const std::string recording = Path("bot.json");
    command = "autoplay";
    const std::string played =
        Run("--headless --seconds 20 --level 3 --record '" + recording + "'", "bot.db");
    command = "run";
    EXPECT_EQ(json::parse(Read(recording))["origin"]["save"]["CurrentLevelIndexStoreKey"], "int 3");
    EXPECT_EQ(Run("--headless --input '" + recording + "'", "replay.db"), played);
    EXPECT_EQ(SaveRows("replay.db"), SaveRows("bot.db"));
}

// Recordings made before they carried an origin replay as they did, with a line saying that they
// cannot be checked; a malformed origin is refused.
TEST_F(ReplayEndToEnd, ARecordingWithoutAnOriginIsReplayedUncheckedAndABadOneIsRefused) {
    const std::string played =
        Run("--headless --scene Sandbox --seconds 1 --record '" + Path("new.json") + "'", "played.db");
    json recording = json::parse(Read(Path("new.json")));
    recording.erase("origin");
    Write("old.json", recording.dump());
    Result old = RunRaw("--headless --scene Sandbox --input '" + Path("old.json") + "'", "old.db");
    EXPECT_EQ(old.status, 0) << old.output;
    EXPECT_NE(old.output.find("names no content, save or seed"), std::string::npos) << old.output;
    EXPECT_NE(old.output.find("dump hash: " + played), std::string::npos) << old.output;

    recording["origin"] = {{"content", "0123456789abcdef"}, {"seed", -1}, {"scene", "Sandbox"}, {"save", {}}};
    Write("bad.json", recording.dump());
    Result bad = RunRaw("--headless --input '" + Path("bad.json") + "'", "bad.db");
    EXPECT_EQ(WEXITSTATUS(bad.status), 2) << bad.output;
    EXPECT_NE(bad.output.find("bad.json: /origin/seed: "), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find("dump hash: "), std::string::npos) << bad.output;
}

}  // namespace
