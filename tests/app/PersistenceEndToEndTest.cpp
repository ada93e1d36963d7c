// Plays the real game executable twice on one save file, the way a player would: the second run must
// start from what the first one saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"

namespace {

namespace fs = std::filesystem;

struct Saved {
    int level, continues;
    float money;
};

Saved Read(const std::string& db) {
    engine::Engine e;
    engine::SaveFile file(e, db);
    return {file.GetInt("CurrentLevelIndexStoreKey", -1),
            file.GetInt("CurrentContinuesLevelIndexStoreKey", -1),
            file.GetFloat("CurrentWalletValueMoney", -1.0f)};
}

int RunGame(const std::string& db, const std::string& input, const fs::path& dir) {
    fs::path script = dir / "input.json";
    std::ofstream(script) << input;
    std::string cmd = std::string(BALLSTREAM_BINARY_DIR) +
                      "/app/ballstream run --headless --seconds 3 --save '" + db + "' --input '" +
                      script.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    return std::system(cmd.c_str());
}

TEST(PersistenceEndToEnd, AWonLevelAndAChangedWalletSurviveARestart) {
    fs::path dir = fs::temp_directory_path() / ("bs-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string db = (dir / "save.db").string();

    // Screen pixels of the 540 x 960 window from the bottom-left: the play button, "+10 Money", "Win".
    const std::string firstRun = R"([
        {"at": 1.0, "finger": 0, "phase": "down", "x": 270, "y": 380},
        {"at": 1.05, "finger": 0, "phase": "up", "x": 270, "y": 380},
        {"at": 1.3, "finger": 0, "phase": "down", "x": 135, "y": 75},
        {"at": 1.35, "finger": 0, "phase": "up", "x": 135, "y": 75},
        {"at": 1.6, "finger": 0, "phase": "down", "x": 405, "y": 75},
        {"at": 1.65, "finger": 0, "phase": "up", "x": 405, "y": 75}])";
    ASSERT_EQ(RunGame(db, firstRun, dir), 0);
    Saved a = Read(db);
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.continues, 2);
    EXPECT_EQ(a.money, 20.0f) << "start amount 10, plus 10";

    // The second run adds money again and wins through the development keys.
    const std::string secondRun = R"([
        {"at": 1.3, "finger": 0, "phase": "down", "x": 135, "y": 75},
        {"at": 1.35, "finger": 0, "phase": "up", "x": 135, "y": 75},
        {"at": 1.6, "keys": ["LeftShift", "S"]},
        {"at": 1.8, "keys": ["LeftShift", "W"]}])";
    ASSERT_EQ(RunGame(db, secondRun, dir), 0);
    Saved b = Read(db);
    EXPECT_EQ(b.level, 3) << "the second run started from the saved level";
    EXPECT_EQ(b.continues, 3);
    EXPECT_EQ(b.money, 30.0f) << "the second run started from the saved wallet";
    fs::remove_all(dir);
}

}  // namespace
