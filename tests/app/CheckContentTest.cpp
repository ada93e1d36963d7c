// The shipped content, copied and broken one way at a time, as a designer might break it: check-content
// names the file, the place in it and the reason, and a run of the game on that content reports the
// same line and ends by itself instead of crashing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The JSON pointer of the first component of `type` in a scene or prefab document, "" when none.
std::string FindComponent(const Json& object, const std::string& type, const std::string& at) {
    // An object's own components are tried before its children, depth first, and `at` grows by one
    // step for each level. The second component on the first child of the first root is found as
    // "/objects/0/children/0/components/1".
    if (auto c = object.find("components"); c != object.end())
        for (size_t i = 0; i < c->size(); ++i)
            if ((*c)[i].value("type", "") == type) return at + "/components/" + std::to_string(i);
    if (auto k = object.find("children"); k != object.end())
        for (size_t i = 0; i < k->size(); ++i) {
            std::string found = FindComponent((*k)[i], type, at + "/children/" + std::to_string(i));
            if (!found.empty()) return found;
        }
    // As a JSON pointer "" means the whole document, so an edit that uses the result unchecked
    // relies on the component being there.
    return "";
}

// The same search over a scene, whose roots are listed under "objects"; a prefab document is
// itself the root object and goes to FindComponent with "" as its place.
std::string FindComponentInScene(const Json& scene, const std::string& type) {
    for (size_t i = 0; i < scene["objects"].size(); ++i) {
        std::string found = FindComponent(scene["objects"][i], type, "/objects/" + std::to_string(i));
        if (!found.empty()) return found;
    }
    return "";
}

// Each test runs the real executable through the shell, on the shipped content or on a copy in the
// scratch folder, and judges it by its exit status and its printed lines.
class CheckContentTest : public ScratchFolderTest {
protected:
    CheckContentTest() : ScratchFolderTest("check") {}

    struct Result {
        int status;  // -1 when it did not end by itself or was killed
        std::string out;
    };
    // Both output streams go to one file, which the next run overwrites, so the text is read back
    // into the result straight away.
    Result Run(const std::string& args) {
        fs::path out = dir / "out.txt";
        // `timeout` stops a program that hangs after 30 s, so that one bad case cannot block the
        // whole suite.
        std::string cmd = "timeout 30 " + std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream " + args +
                          " > '" + out.string() + "' 2>&1";
        int raw = std::system(cmd.c_str());
        // `timeout` exits with 124 when the time is up and with 125 to 127 when it cannot run the
        // program, and a shell reports a death by signal as 128 plus the signal. All of these
        // become -1, as does a raw status that is not a normal exit, so a refusal with status 1
        // stays distinct from a crash, such as 139 for a segmentation fault.
        int status = WIFEXITED(raw) && WEXITSTATUS(raw) < 124 ? WEXITSTATUS(raw) : -1;
        return {status, Read(out)};
    }
    // A fresh copy of the shipped content; `edit` changes one file's JSON and returns the JSON pointer
    // of what it changed.
    fs::path Content(const std::string& file, const std::function<std::string(Json&)>& edit,
                     std::string& where) {
        fs::path content = dir / "content";
        // Without this the copy below would meet the files of the previous case and throw, as it
        // is not told to overwrite.
        fs::remove_all(content);
        fs::copy(fs::path(BALLSTREAM_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
        Json doc = Json::parse(Read(content / file));
        where = edit(doc);
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before the program is started.
        std::ofstream(content / file, std::ios::trunc) << doc.dump(1);
        return content;
    }
};

TEST_F(CheckContentTest, ShippedContentIsValid) {
    // No --content flag is given, so the executable uses its default content folder.
    Result r = Run("check-content");
    EXPECT_EQ(r.status, 0) << r.out;
    // Warnings leave the exit status at 0, as the next test shows, so they have to be looked for
    // in the text.
    EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
}

// A gift point or a gate spot moved into the column under a chunk's tube is warned about with the file
// and the place of its position; one moved just clear of it is not, and neither fails the check.
TEST_F(CheckContentTest, PointsInATubesFallLineAreWarnedAbout) {
    // Level 7's first chunk: its tube stands at x 1.8, and the points are its children by name.
    auto child = [](Json& d, const std::string& name) {
        // The index is fixed, so the name is checked as well: a reordered prefab then shows up as
        // a failure instead of moving points in another chunk.
        Json& chunk = d["children"][5];
        EXPECT_EQ(chunk["name"], "Chunk 1");
        for (size_t i = 0; i < chunk["children"].size(); ++i)
            if (chunk["children"][i]["name"] == name) return i;
        ADD_FAILURE() << "no " << name;
        // Index 0 lets the case run on after the failure is recorded. The type is spelled out
        // because both returns of the lambda must deduce to size_t.
        return size_t{0};
    };
    struct Case {
        const char* point;
        double x, y;
        bool warned;
        const char* reason;
    };
    // The cases close in on the edge of the column from both sides. With the tube at x 1.8, a gift
    // point 0.95 away (0.85) is still warned about and one 1.1 away (0.7) is not; a gate spot is
    // warned about at 0.3 away (1.5) and not at 0.7 away (1.1). The gift point at y 4.0 is right
    // on the tube's x, so only its height clears it.
    const Case cases[] = {
        {"Gift Point 2", 1.9, 0.9, true, "the gift point Level 7/Chunk 1/Gift Point 2 lies in the fall line"},
        {"Gift Point 2", 0.85, 0.9, true, "the gift point"},  // its box still reaches into the column
        {"Gift Point 2", 0.7, 0.9, false, ""},
        {"Gift Point 2", 1.8, 4.0, false, ""},  // above the tube's mouth
        {"Gate Point 1", 1.5, -0.85, true,
         "the gate spot Level 7/Chunk 1/Gate Point 1 lies in the fall line"},
        {"Gate Point 1", 1.1, -0.85, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.point) + " at " + std::to_string(c.x));
        std::string where;
        fs::path content = Content(
            "prefabs/levels/Level7.json",
            [&](Json& d) {
                size_t i = child(d, c.point);
                d["children"][5]["children"][i]["transform"]["localPosition"] = Json::array({c.x, c.y, 0});
                // For a point that is child 3 of the chunk this gives
                // "/children/5/children/3/transform/localPosition".
                return "/children/5/children/" + std::to_string(i) + "/transform/localPosition";
            },
            where);
        Result check = Run("check-content --content '" + content.string() + "'");
        EXPECT_EQ(check.status, 0) << check.out;
        const std::string line = "warning: prefabs/levels/Level7.json: " + where + ": ";
        const size_t at = check.out.find(line);
        if (!c.warned) {
            // Stricter than the absence of this one line: no warning of any kind may appear, which
            // relies on the shipped content having none.
            EXPECT_EQ(check.out.find("warning:"), std::string::npos) << check.out;
            continue;
        }
        // Ends the whole test, so later cases do not run after a missing warning.
        ASSERT_NE(at, std::string::npos) << check.out;
        // Searching from `at` keeps a reason printed earlier, for another place, from counting.
        EXPECT_NE(check.out.find(c.reason, at), std::string::npos) << check.out;
    }
}

// Each case breaks one file in a fresh copy, then expects the same "file: place: " text and reason
// from check-content and from a short run of the scene that loads the file.
TEST_F(CheckContentTest, EachFaultIsNamedByCheckContentAndByTheLoader) {
    struct Case {
        const char* name;
        std::string file;
        // Returns the place where the fault is reported, which in some cases is not the place that
        // was edited.
        std::function<std::string(Json&)> edit;
        std::string reason;
        std::string scene;  // the scene a run loads to meet the fault
    };
    // Wraps an object in `levels` parents, building from the inside out, so the result is levels +
    // 1 objects deep.
    auto deep = [](int levels) {
        Json inner = Json::object({{"name", "n"}});
        for (int i = 0; i < levels; ++i)
            inner = Json::object({{"name", "n"}, {"children", Json::array({inner})}});
        return inner;
    };
    const Case cases[] = {
        {"layer out of range", "prefabs/Ball.json",
         [](Json& d) {
             d["layer"] = 40;
             return std::string("/layer");
         },
         "40 is above the limit of 31", "Sandbox"},
        {"count past its limit", "scenes/Sandbox.json",
         [](Json& d) {
             std::string at = FindComponentInScene(d, "ParticleSystem");
             d[Json::json_pointer(at)]["maxParticles"] = 1000000000;
             return at + "/maxParticles";
         },
         "1000000000 is above the limit of 10000", "Sandbox"},
        {"float overflow", "assets/wallets/Money.json",
         [](Json& d) {
             // Fits a double, so the JSON is written and parsed normally, but lies above the
             // largest float, about 3.4e38.
             d["startAmount"] = 1e39;
             return std::string("/startAmount");
         },
         "is beyond the float range", "Game"},
        {"prefab containing itself", "prefabs/Ball.json",
         [](Json& d) {
             d["children"].push_back(Json::object({{"prefab", "Ball"}}));
             // The index of the entry just appended: the size is taken after the push.
             return "/children/" + std::to_string(d["children"].size() - 1) + "/prefab";
         },
         "prefab \"Ball\" contains itself (Ball > Ball)", "Sandbox"},
        {"scene not in the build", "scenes/Splash.json",
         [](Json& d) {
             std::string at = FindComponentInScene(d, "SplashScreen");
             d[Json::json_pointer(at)]["sceneToOpen"] = "Nowhere";
             return at + "/sceneToOpen";
         },
         "scene \"Nowhere\" is not in the build list", "Splash"},
        {"state a spawner plays is missing", "scenes/Sandbox.json",
         [](Json& d) {
             std::string at = FindComponentInScene(d, "Animator");
             // Taken by reference so that the rename lands in the document. The animator itself
             // stays valid; the fault is reported at the spawner's reference to it, which is why
             // another pointer is returned.
             for (Json& s : d[Json::json_pointer(at)]["states"])
                 if (s["name"] == "Spawn") s["name"] = "Spwan";
             return FindComponentInScene(d, "BallAutoSpawner") + "/animator";
         },
         "the animator has no state \"Spawn\"", "Sandbox"},
        {"event function missing", "scenes/Sandbox.json",
         [](Json& d) {
             std::string at = FindComponentInScene(d, "Animator");
             // Replaces any events of the first state, so the bad one is sure to have index 0.
             d[Json::json_pointer(at)]["states"][0]["events"] =
                 Json::array({Json::object({{"time", 0.1}, {"functionName", "Explode"}})});
             return at + "/states/0/events/0/functionName";
         },
         "no method \"Explode\"", "Sandbox"},
        {"build list entry that is a path", "build.json",
         [](Json& d) {
             d["scenes"][2] = "../scenes/Sandbox";
             return std::string("/scenes/2");
         },
         "a scene name, not a path", "Game"},
        {"nesting too deep", "prefabs/Ball.json",
         [&](Json& d) {
             d["children"].push_back(deep(200));
             // The place is the document's top rather than the deep object; 200 added levels are
             // well past the limit of 128.
             return std::string("/");
         },
         "nested deeper than 128 levels", "Sandbox"},
        // Asset paths that leave the content folder, though each names a file that is there.
        {"sound path climbing out of the content folder", "assets/sounds/Click.json",
         [](Json& d) {
             // The copy's own folder is called "content", so this path leads back to a real file
             // and only its way out of the folder can be the reason for refusal.
             d["clip"] = "../content/sounds/click.ogg";
             return std::string("/clip");
         },
         "\"..\" climbs out of the content folder", "Game"},
        {"absolute texture path", "assets/palettes/Mint.json",
         [](Json& d) {
             d["ballTexture"] = BALLSTREAM_SOURCE_DIR "/content/textures/ball_dots.png";
             return std::string("/ballTexture");
         },
         "an absolute path leaves the content folder", "Game"},
        // Levels the game cannot play.
        {"empty level list", "scenes/Game.json",
         [](Json& d) {
             std::string at = FindComponentInScene(d, "LevelManager");
             d[Json::json_pointer(at)]["levels"] = Json::array();
             return at + "/levels";
         },
         "no levels to play", "Game"},
        {"levelsCount past the level list", "scenes/Game.json",
         [](Json& d) {
             d[Json::json_pointer(FindComponentInScene(d, "LevelsManager"))]["levelsCount"] = 20;
             // LevelsManager and LevelManager are two components: the count is changed on the
             // first, and the mismatch is reported at the list on the second.
             return FindComponentInScene(d, "LevelManager") + "/levels";
         },
         "has levelsCount 20 for the 10 levels listed here", "Game"},
        {"level without chunks", "prefabs/levels/Level1.json",
         [](Json& d) {
             // The prefab is the root object, so the search starts from an empty place and yields
             // pointers such as "/components/0".
             std::string at = FindComponent(d, "Level", "");
             d[Json::json_pointer(at)]["chunks"] = Json::array();
             return at + "/chunks";
         },
         "a level needs at least one chunk", "Game"},
        {"gate shorter at its longest than at its shortest", "prefabs/FlexibleGate.json",
         [](Json& d) {
             std::string at = FindComponent(d, "FlexibleGate", "");
             d[Json::json_pointer(at)]["minLength"] = 4;
             // Only minLength is edited, to 4; the message is expected at maxLength, whose shipped
             // value of 3 is now the smaller. A change to that shipped value means changing the
             // reason below too.
             return at + "/maxLength";
         },
         "maxLength 3 must be above minLength 4", "Game"},
        {"gate of length 0", "prefabs/FlexibleGate.json",
         [](Json& d) {
             std::string at = FindComponent(d, "FlexibleGate", "");
             d[Json::json_pointer(at)]["minLength"] = 0;
             return at + "/minLength";
         },
         "a gate length must be above 0, got 0", "Game"},
        {"negative spawn rate", "assets/upgrades/SpawnRate.json",
         [](Json& d) {
             d["startValue"] = -1;
             return std::string("/startValue");
         },
         "-1 is below the limit of 0", "Game"},
        {"goal of capacity 0", "prefabs/levels/Level1.json",
         [](Json& d) {
             std::string at = FindComponent(d, "Goal", "");
             d[Json::json_pointer(at)]["maxHealth"] = 0;
             return at + "/maxHealth";
         },
         "0 is below the limit of 1", "Game"},
        {"sound with no audio source", "scenes/Game.json",
         [](Json& d) {
             std::string at = FindComponentInScene(d, "FeedbackPlayer");
             d[Json::json_pointer(at)]["feedbacks"][0].erase("source");
             // Points at the key that was just erased: a missing field is reported where it would
             // have been.
             return at + "/feedbacks/0/source";
         },
         "a sound with no audio source never plays", "Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string where;
        fs::path content = Content(c.file, c.edit, where);
        // Built after Content, which fills in `where`.
        const std::string line = c.file + ": " + where + ": ";
        Result check = Run("check-content --content '" + content.string() + "'");
        EXPECT_EQ(check.status, 1) << check.out;
        size_t at = check.out.find(line);
        if (at == std::string::npos) {
            ADD_FAILURE() << "check-content does not name " << line << "\n" << check.out;
            continue;  // the other cases still run
        }
        EXPECT_NE(check.out.find(c.reason, at), std::string::npos) << check.out;

        Result run = Run("run --headless --seconds 1 --scene " + c.scene + " --content '" + content.string() +
                         "' --save '" + (dir / "save.db").string() + "'");
        // Any exit status of the program's own will do, as some faults may stop the run and others
        // not; only a hang or a crash fails.
        EXPECT_NE(run.status, -1) << "the run must end by itself\n" << run.out;
        at = run.out.find(line);
        if (at == std::string::npos) {
            ADD_FAILURE() << "the run does not name " << line << "\n" << run.out;
            continue;
        }
        EXPECT_NE(run.out.find(c.reason, at), std::string::npos) << run.out;
    }
}

// Two faults that editing parsed JSON cannot produce, a damaged sound file and a number no double
// can hold, placed in the same copy and looked for in one check.
TEST_F(CheckContentTest, SoundsThatCannotBeDecodedAndNumbersPastTheDoubleRange) {
    std::string where;
    // The edit changes nothing; the call is made for the fresh copy, and `where` goes unused.
    fs::path content = Content(
        "build.json", [](Json&) { return std::string(); }, where);
    // Starts with the marker of a real Ogg page, so looking at the first bytes is not enough to
    // find the fault.
    std::ofstream(content / "sounds" / "click.ogg", std::ios::trunc) << "OggS and then no Vorbis stream";
    std::string money = Read(content / "assets/wallets/Money.json");
    // Done on the text because a Json value cannot hold 1e999. The 17 is the length of the text
    // searched for, quotes and space included; if the file no longer has that text, replace throws
    // and the test fails.
    money.replace(money.find("\"startAmount\": 10"), 17, "\"startAmount\": 1e999");
    std::ofstream(content / "assets/wallets/Money.json", std::ios::trunc) << money;
    Result check = Run("check-content --content '" + content.string() + "'");
    EXPECT_EQ(check.status, 1);
    // The place named is the asset that refers to the clip, not the sound file itself.
    EXPECT_NE(
        check.out.find(
            "assets/sounds/Click.json: /clip: the audio clip file \"sounds/click.ogg\" cannot be decoded"),
        std::string::npos)
        << check.out;
    // The place is "/", the file as a whole, not the field with the number.
    EXPECT_NE(check.out.find("assets/wallets/Money.json: /: a number beyond the double range"),
              std::string::npos)
        << check.out;
    // With no --scene the run opens its default scene. It must report the bad number and still
    // finish with status 0.
    Result run = Run("run --headless --seconds 1 --content '" + content.string() + "' --save '" +
                     (dir / "save.db").string() + "'");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("assets/wallets/Money.json: /: a number beyond the double range"),
              std::string::npos)
        << run.out;
}

}  // namespace
