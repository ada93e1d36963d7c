// Plays the real game executable headless the way a player would, through its menus: PLAY shows the
// game menu, a win shows the win menu with the money collected, and the music switch of the settings
// menu is saved off and is still off on the next run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/save/SaveFile.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Screen pixels of the 540 x 960 window from the bottom-left.
constexpr int kPlay[] = {270, 290};
constexpr int kGear[] = {485, 905};         // top right of the start, win and lose menus
constexpr int kMusicSwitch[] = {395, 610};  // on the settings panel

class MenusEndToEnd : public ScratchFolderTest {
protected:
    MenusEndToEnd() : ScratchFolderTest("menus-e2e") {}

    static std::string Tap(double at, const int (&xy)[2]) {
        std::ostringstream s;
        s << R"({"at": )" << at << R"(, "finger": 0, "phase": "down", "x": )" << xy[0] << R"(, "y": )"
          << xy[1] << R"(}, {"at": )" << at + 0.05 << R"(, "finger": 0, "phase": "up", "x": )" << xy[0]
          << R"(, "y": )" << xy[1] << "}";
        return s.str();
    }
    static std::string Keys(double at, const char* a, const char* b) {
        std::ostringstream s;
        s << R"({"at": )" << at << R"(, "keys": [")" << a << R"(", ")" << b << R"("]})";
        return s.str();
    }
    /// Runs the game for `seconds` with the input events; returns the dump of every object at the end.
    json Run(double seconds, const std::string& events) {
        fs::path script = dir / "input.json", dump = dir / "dump.json";
        std::ofstream(script) << "[" << events << "]";
        std::string cmd = std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream run --headless --seconds " +
                          std::to_string(seconds) + " --save '" + db + "' --input '" + script.string() +
                          "' --dump '" + dump.string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dump);
        json out = json::parse(in, nullptr, false);
        EXPECT_FALSE(out.is_discarded()) << "no dump written";
        return out;
    }
    bool SavedMusic() {
        engine::Engine e;
        engine::SaveFile file(e, db);
        return file.GetBool("SaveItemKeyBoolMusic", true);
    }

    // An object of the dump by its path from a root of the active scene or the persistent objects.
    static const json* Find(const json& dump, const std::string& path) {
        auto walk = [&](const json& list) -> const json* {
            const json* level = &list;
            const json* found = nullptr;
            size_t start = 0;
            while (start <= path.size()) {
                size_t end = path.find('/', start);
                if (end == std::string::npos) end = path.size();
                std::string name = path.substr(start, end - start);
                found = nullptr;
                for (const json& o : *level)
                    if (o.value("name", "") == name) found = &o;
                if (!found) return nullptr;
                if (end == path.size()) return found;
                if (!found->contains("children")) return nullptr;
                level = &(*found)["children"];
                start = end + 1;
            }
            return found;
        };
        for (const json& scene : dump["scenes"])
            if (scene.value("active", false))
                if (const json* o = walk(scene["objects"])) return o;
        return walk(dump["persistent"]);
    }
    static bool Active(const json& dump, const std::string& path) {
        const json* o = Find(dump, path);
        EXPECT_NE(o, nullptr) << path;
        return o && o->value("active", false);
    }
    static json Component(const json& dump, const std::string& path, const std::string& type) {
        const json* o = Find(dump, path);
        EXPECT_NE(o, nullptr) << path;
        if (o)
            for (const json& c : (*o)["components"])
                if (c.value("type", "") == type) return c;
        ADD_FAILURE() << path << " has no " << type;
        return json::object();
    }

    std::string db = Path("save.db");
};

TEST_F(MenusEndToEnd, PlayWinAndASavedMusicSwitch) {
    // PLAY: the game menu replaces the start menu.
    json played = Run(3.0, Tap(1.5, kPlay));
    EXPECT_TRUE(Active(played, "UI/Game"));
    EXPECT_FALSE(Active(played, "UI/Start"));

    // Left Shift + W wins: the win menu shows the money collected in this game (nothing pays money in
    // this scene yet), then the settings gear and the music switch.
    json won = Run(6.0, Tap(1.5, kPlay) + ", " + Keys(2.5, "LeftShift", "W") + ", " + Tap(4.0, kGear) + ", " +
                            Tap(4.8, kMusicSwitch));
    EXPECT_TRUE(Active(won, "UI/Win"));
    EXPECT_FALSE(Active(won, "UI/Game"));
    EXPECT_EQ(Component(won, "UI/Win/Collected Money/Amount", "Text")["text"], "+0");
    const json* collected = Find(won, "UI/Win/Collected Money");
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ((*collected)["transform"]["localScale"], json::array({1, 1, 1})) << "popped in";
    EXPECT_TRUE(Active(won, "UI/Settings"));
    EXPECT_TRUE(Component(won, "Tarvel/Sound/Ambient", "AudioSource")["mute"]) << "the music stopped at once";
    EXPECT_FALSE(SavedMusic()) << "saved when the run ended";

    // The next run starts with the music off, and its switch shows it.
    json next = Run(3.0, Tap(1.5, kGear));
    EXPECT_TRUE(Active(next, "UI/Settings"));
    EXPECT_TRUE(Component(next, "Tarvel/Sound/Ambient", "AudioSource")["mute"]);
    json handle = Component(next, "UI/Settings/Panel/Music/Switch/Handle", "RectTransform");
    EXPECT_LT(handle["anchoredPosition"][0].get<float>(), 0.0f) << "the handle sits on the off side";
    EXPECT_FALSE(SavedMusic());
}

}  // namespace
