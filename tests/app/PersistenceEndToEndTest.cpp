// Plays the real game executable twice on one save file, the way a player would: the second run must
// start from what the first one saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

struct Saved {
    int level, continues;
    float diamonds;
};

Saved ReadSave(const std::string& db) {
    engine::Engine e;
    engine::SaveFile file(e, db);
    return {file.GetInt("CurrentLevelIndexStoreKey", -1),
            file.GetInt("CurrentContinuesLevelIndexStoreKey", -1),
            file.GetFloat("CurrentWalletValueDiamond", -1.0f)};
}

int RunGame(const std::string& db, const std::string& input, const fs::path& dir) {
    fs::path script = dir / "input.json";
    std::ofstream(script) << input;
    std::string cmd = std::string(BALLSTREAM_BINARY_DIR) +
                      "/app/ballstream run --headless --seconds 5 --save '" + db + "' --input '" +
                      script.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
    return std::system(cmd.c_str());
}

class PersistenceEndToEnd : public ScratchFolderTest {
protected:
    PersistenceEndToEnd() : ScratchFolderTest("e2e") {}
};

TEST_F(PersistenceEndToEnd, AWonLevelAndAChangedWalletSurviveARestart) {
    const std::string db = Path("save.db");

    // Screen pixels of the 540 x 960 window from the bottom-left: the settings gear, the developer
    // panel's "+10 DIAMONDS", its CLOSE, the settings' DONE, then PLAY. (Diamonds, because every level
    // starts the money wallet afresh.)
    const std::string addDiamonds = R"(
        {"at": 1.0, "finger": 0, "phase": "down", "x": 485, "y": 905},
        {"at": 1.05, "finger": 0, "phase": "up", "x": 485, "y": 905},
        {"at": 1.5, "finger": 0, "phase": "down", "x": 270, "y": 330},
        {"at": 1.55, "finger": 0, "phase": "up", "x": 270, "y": 330},
        {"at": 2.0, "finger": 0, "phase": "down", "x": 270, "y": 610},
        {"at": 2.05, "finger": 0, "phase": "up", "x": 270, "y": 610},
        {"at": 2.4, "finger": 0, "phase": "down", "x": 270, "y": 150},
        {"at": 2.45, "finger": 0, "phase": "up", "x": 270, "y": 150},
        {"at": 2.8, "finger": 0, "phase": "down", "x": 270, "y": 240},
        {"at": 2.85, "finger": 0, "phase": "up", "x": 270, "y": 240})";
    const std::string firstRun = "[" + addDiamonds + R"(,
        {"at": 3.6, "finger": 0, "phase": "down", "x": 270, "y": 290},
        {"at": 3.65, "finger": 0, "phase": "up", "x": 270, "y": 290},
        {"at": 4.1, "keys": ["LeftShift", "W"]}])";
    ASSERT_EQ(RunGame(db, firstRun, dir), 0);
    Saved a = ReadSave(db);
    EXPECT_EQ(a.level, 2);
    EXPECT_EQ(a.continues, 2);
    EXPECT_EQ(a.diamonds, 10.0f) << "start amount 0, plus 10";

    // The second run adds diamonds again and plays and wins through the development keys.
    const std::string secondRun = "[" + addDiamonds + R"(,
        {"at": 3.3, "keys": ["LeftShift", "S"]},
        {"at": 3.6, "keys": ["LeftShift", "W"]}])";
    ASSERT_EQ(RunGame(db, secondRun, dir), 0);
    Saved b = ReadSave(db);
    EXPECT_EQ(b.level, 3) << "the second run started from the saved level";
    EXPECT_EQ(b.continues, 3);
    EXPECT_EQ(b.diamonds, 20.0f) << "the second run started from the saved wallet";
}

}  // namespace
