// The game executable headless with the ad interval shortened in a copy of the content: interstitials
// come during play, hold the game still while they are up and close by themselves, so a level played
// with no touch after PLAY is still won and saved, and the game is never left on the pause menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class AdsEndToEnd : public ScratchFolderTest {
protected:
    AdsEndToEnd() : ScratchFolderTest("ads-e2e") {}
    fs::path content = dir / "content";
    std::string db = Path("save.db");

    void SetUp() override {
        ScratchFolderTest::SetUp();
        fs::copy(BALLSTREAM_SOURCE_DIR "/content", content, fs::copy_options::recursive);
    }

    // Sets the ad module's interval in the copied Game scene; false when there is no ad module.
    bool SetAdInterval(double seconds) {
        const fs::path scene = content / "scenes" / "Game.json";
        json game = json::parse(std::ifstream(scene), nullptr, false);
        if (game.is_discarded()) return false;
        bool found = false;
        std::function<void(json&)> walk = [&](json& object) {
            if (object.contains("components"))
                for (json& c : object["components"])
                    if (c.value("type", "") == "AdsManager") {
                        c["showAdEvery"] = seconds;
                        found = true;
                    }
            if (object.contains("children"))
                for (json& child : object["children"]) walk(child);
        };
        for (json& root : game["objects"]) walk(root);
        std::ofstream(scene) << game.dump(2);
        return found;
    }
    // Runs the Game scene for `seconds` of frames with PLAY tapped at 1 s and nothing else.
    std::string PlayUntouched(double seconds) {
        const fs::path script = dir / "input.json", out = dir / "out.txt";
        std::ofstream(script) << R"([{"at": 1.0, "finger": 0, "phase": "down", "x": 270, "y": 290},
            {"at": 1.05, "finger": 0, "phase": "up", "x": 270, "y": 290}])";
        const std::string cmd = std::string(BALLSTREAM_BINARY_DIR) +
                                "/app/ballstream run --headless --content '" + content.string() +
                                "' --seconds " + std::to_string(seconds) + " --save '" + db + "' --input '" +
                                script.string() + "' > '" + out.string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Read(out);
    }
    int SavedLevel() {
        engine::Engine e;
        engine::SaveFile file(e, db);
        return file.GetInt("CurrentLevelIndexStoreKey", -1);
    }
    // Frames the run stepped (1/60 s each) less the game time that passed: the time the game stood
    // still. Negative when the summary line is missing.
    static double StillSeconds(const std::string& output) {
        std::smatch m;
        if (!std::regex_search(output, m, std::regex(R"(Ran ([0-9]+) frames \(([0-9.]+) s of game time\))")))
            return -1.0;
        return std::stod(m[1]) / 60.0 - std::stod(m[2]);
    }
};

TEST_F(AdsEndToEnd, InterstitialsDuringPlayCloseByThemselvesAndAnUntouchedLevelIsStillWon) {
    ASSERT_TRUE(SetAdInterval(20.0)) << "no AdsManager in the Game scene";
    const std::string output = PlayUntouched(420.0);
    EXPECT_EQ(SavedLevel(), 2) << "level 1 was not won with interstitials every 20 s of play\n" << output;
    // Each five-second card holds game time still; level 1 takes well over 40 s of play, so at least
    // two cards came and went before the win.
    EXPECT_GE(StillSeconds(output), 9.9) << output;
    EXPECT_EQ(output.find("Action => Pause"), std::string::npos) << "an ad left the game on the pause menu";
}

}  // namespace
