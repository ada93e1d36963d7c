// Runs the game executable with bad command lines and input scripts, as a player or a script would:
// each must be refused with a message naming the problem and a non-zero exit, never run or hang.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

class CommandLineTest : public ScratchFolderTest {
protected:
    CommandLineTest() : ScratchFolderTest("cli") {}

    struct Result {
        int status;
        std::string output;
    };
    // Runs ballstream with `args` (shell words), with a time limit so a run that never ends fails;
    // `env` is put before the command (VAR=value words).
    Result Run(const std::string& args, const std::string& env = "") {
        fs::path out = dir / "out.txt";
        std::string cmd = env + " timeout 20 " + std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream " +
                          args + " --save '" + (dir / "save.db").string() + "' > '" + out.string() + "' 2>&1";
        int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(out)};
    }
    std::string Script(const std::string& json) {
        fs::path p = dir / "input.json";
        std::ofstream(p) << json;
        return "'" + p.string() + "'";
    }
};

TEST_F(CommandLineTest, BadArgumentsAreRefusedWithAReason) {
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"run --headless --content /no/such/folder --seconds 1", "/no/such/folder"},
        {"run --headless --seconds 1 --frobnicate 3", "unknown option --frobnicate"},
        {"run --headless --seconds 1 --verbose", "unknown option --verbose"},
        {"check-content --scene Game", "unknown option --scene"},
        // The window refuses before it opens.
        {"run --seconds 1 --input in.json", "unknown option --input"},
        {"run --seconds 1 --content /no/such/folder", "/no/such/folder"},
        {"run --headless --seconds inf", "--seconds expects a finite number"},
        {"run --headless --seconds nan", "--seconds expects a finite number"},
        {"run --headless --seconds 1e999", "--seconds expects a finite number"},
        {"run --headless --seconds -1", "--seconds must be 0 or more"},
        {"run --headless --seconds 2x", "--seconds expects a"},
    };
    for (const Case& c : cases) {
        Result r = Run(c.args);
        EXPECT_NE(r.status, 0) << c.args << "\n" << r.output;
        EXPECT_NE(r.status, -1) << c.args << " did not end by itself";
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("Ran "), std::string::npos) << c.args << " ran the game";
    }
}

TEST_F(CommandLineTest, InputScriptsWithFingersOrNumbersOutOfRangeAreRefused) {
    struct Case {
        std::string json;
        std::string says;
    };
    const Case cases[] = {
        {R"([{"at": 0.1, "finger": 65, "phase": "down", "x": 1, "y": 1}])", "/0/finger"},
        {R"([{"at": 0.1, "finger": -1, "phase": "down", "x": 1, "y": 1}])", "/0/finger"},
        // 2^32 wraps to finger 0 when read as a 32-bit number.
        {R"([{"at": 0.1, "finger": 4294967296, "phase": "down", "x": 1, "y": 1}])", "/0/finger"},
        {R"([{"at": 0.1, "finger": 0, "phase": "down", "x": 1e39, "y": 1}])", "/0/x"},
        {R"([{"at": 1e999, "quit": true}])", "number"},
        {R"([{"at": 0.1, "finger": 0, "phase": "down", "x": -1e999, "y": 1}])", "number"},
        // Each level of nesting would be a frame of the reader's stack.
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
    };
    for (const Case& c : cases) {
        Result r = Run("run --headless --seconds 0.5 --input " + Script(c.json));
        EXPECT_NE(r.status, 0) << c.json << "\n" << r.output;
        EXPECT_NE(r.status, -1) << c.json;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.json << "\n" << r.output;
        EXPECT_EQ(r.output.find("terminate"), std::string::npos) << c.json << "\n" << r.output;
    }
    // The same run with a good script works, so the refusals above are about the script.
    Result ok = Run("run --headless --seconds 0.5 --input " +
                    Script(R"([{"at": 0.1, "finger": 64, "phase": "down", "x": 1, "y": 1}])"));
    EXPECT_EQ(ok.status, 0) << ok.output;
}

TEST_F(CommandLineTest, WindowRunReportsTheTimeToItsFirstFrame) {
    Result r = Run("run --seconds 0 --startup-time");
    ASSERT_EQ(r.status, 0) << r.output;
    double sinceStart = -1.0, sinceMain = -1.0;
    size_t at = r.output.find("first frame presented");
    ASSERT_NE(at, std::string::npos) << r.output;
    ASSERT_EQ(std::sscanf(r.output.c_str() + at,
                          "first frame presented %lf ms after process start (%lf ms after main)", &sinceStart,
                          &sinceMain),
              2)
        << r.output;
    // The process began before main, within the 20 s the run is given; the start is known to 10 ms.
    EXPECT_GT(sinceMain, 0.0);
    EXPECT_GE(sinceStart, sinceMain - 10.0);
    EXPECT_LT(sinceStart, 20000.0);
}

// The window's content is read on a helper thread while the window opens; a broken file is still
// reported, naming the file and the fault, and the window still shows its first frame.
TEST_F(CommandLineTest, AWindowRunReportsBrokenContentReadWhileTheWindowOpens) {
    fs::path content = dir / "content";
    fs::create_directories(content);
    for (const auto& entry : fs::directory_iterator(BALLSTREAM_SOURCE_DIR "/content"))
        if (entry.path().filename() != "build.json")
            fs::create_directory_symlink(entry.path(), content / entry.path().filename());
    std::ofstream(content / "build.json") << R"({"scenes": ["Splash", 3)";
    Result r = Run("run --startup-time --seconds 0 --content '" + content.string() + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("build.json: /: malformed JSON"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("first frame presented"), std::string::npos) << r.output;
}

// The sound device opens while the window makes its first frame; a run without one still says so,
// and still draws and ends, however short it is.
TEST_F(CommandLineTest, AWindowRunWithoutASoundDeviceSaysSoAndPlaysOn) {
    for (const char* seconds : {"0", "0.3"}) {
        Result r =
            Run(std::string("run --startup-time --seconds ") + seconds, "SDL_AUDIODRIVER=no-such-driver");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("first frame presented"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("audio: SDL audio did not start"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("running without sound"), std::string::npos) << r.output;
    }
}

// With no display to show a window on, SDL would run the game on its offscreen driver where nobody
// sees it: the window says so and points to the headless run instead. Naming a driver still works.
TEST_F(CommandLineTest, AWindowRunWithNoDisplaySaysSoAndEndsWithOne) {
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";
    for (const std::string command : {"run --seconds 2", "autoplay --seconds 2"}) {
        Result r = Run(command, noDisplay);
        EXPECT_EQ(r.status, 1) << command << "\n" << r.output;
        EXPECT_NE(r.output.find("no display found"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(std::string("\"ballstream ") + command.substr(0, command.find(' ')) +
                                " --headless"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("Action =>"), std::string::npos) << "the game did not start\n" << r.output;
    }
    Result asked = Run("run --seconds 0", noDisplay + " SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(asked.status, 0) << asked.output;
}

}  // namespace
