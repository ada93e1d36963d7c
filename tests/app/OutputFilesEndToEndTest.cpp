// The game executable with its output and log files pointed at things that are no files, or written
// where the system refuses the bytes: every such path is told, with the flag and what is there, the
// run ends with a non-zero status, and nothing waits on a pipe or loses the other outputs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/RequireDevice.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

class OutputFilesEndToEnd : public ScratchFolderTest {
protected:
    OutputFilesEndToEnd() : ScratchFolderTest("outputs") {}

    void SetUp() override {
        ScratchFolderTest::SetUp();
        ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
        fs::create_directories(dir / "folder");
    }

    struct Result {
        int status;  // -1 when the run did not end by itself
        std::string output;
    };
    // Runs ballstream with `args` under a time limit; `prefix` goes before it in the shell (limits).
    // Its output goes through a pipe, so that a limit on file sizes does not cut it.
    Result Run(const std::string& args, const std::string& prefix = "") {
        const std::string out = Path("out.txt"), status = Path("status.txt");
        const std::string cmd = "(" + prefix +
                                " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 20 " +
                                std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream " + args +
                                "; echo $? > '" + status + "') 2>&1 | cat > '" + out + "'";
        std::system(cmd.c_str());
        const int code = std::atoi(Read(status).c_str());
        return {code == 124 || Read(status).empty() ? -1 : code, cmd + "\n" + Read(out)};
    }
};

TEST_F(OutputFilesEndToEnd, AnOutputPathThatIsNoRegularFileIsRefusedBeforeTheRun) {
    const std::string headless = "run --headless --scene Sandbox --seconds 0.2 --save :memory: ";
    const std::string commands[] = {
        headless + "--screenshot ",
        headless + "--dump ",
        headless + "--record ",
        headless + "--analytics ",
        "autoplay --headless --seconds 0.2 --report ",
        "run --scene Sandbox --seconds 0.2 --save :memory: --record ",  // the window
    };
    struct Target {
        std::string path;
        std::string says;
    };
    const Target targets[] = {
        {Path("pipe"), "is a pipe"}, {"/dev/full", "is a device"}, {Path("folder"), "is a folder"}};
    for (const std::string& command : commands)
        for (const Target& t : targets) {
            const std::string flag = command.substr(command.rfind(" --") + 1);
            Result r = Run(command + "'" + t.path + "'");
            EXPECT_EQ(r.status, 2) << r.output;
            EXPECT_NE(r.output.find(flag.substr(0, flag.size() - 1) + ": " + t.path + " " + t.says),
                      std::string::npos)
                << r.output;
            EXPECT_EQ(r.output.find("Ran "), std::string::npos) << "nothing was played\n" << r.output;
        }
}

TEST_F(OutputFilesEndToEnd, AWriteTheSystemRefusesEndsTheRunWithOneAndTheOtherOutputsAreWritten) {
    // At most 1 KB a file (512-byte blocks), and the signal of a larger write ignored so that the write
    // fails instead: the dump and the PNG are larger, the recording is not.
    const std::string limited = "ulimit -f 2; trap '' XFSZ;";
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"run --headless --scene Sandbox --seconds 0.2 --save :memory: --dump '" + Path("dump.json") +
             "' --record '" + Path("recording.json") + "'",
         "cannot write the dump to " + Path("dump.json") + ": File too large"},
        {"run --headless --scene Sandbox --seconds 0.2 --save :memory: --screenshot '" + Path("shot.png") +
             "' --record '" + Path("recording.json") + "'",
         "\"" + Path("shot.png") + "\": could not be written: File too large"},
        {"run --scene Sandbox --seconds 0.2 --save :memory: --screenshot '" + Path("shot.png") +
             "' --record '" + Path("recording.json") + "'",
         "\"" + Path("shot.png") + "\": could not be written: File too large"},
        // A report is smaller: it fails for want of its folder.
        {"autoplay --headless --seconds 0.2 --report '" + Path("gone/report.json") + "' --record '" +
             Path("recording.json") + "'",
         "cannot write the report to " + Path("gone/report.json") + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        fs::remove(Path("recording.json"));
        Result r = Run(c.args, limited);
        if (c.args.rfind("run --scene", 0) == 0) {
            BS_REQUIRE_DEVICE(r.output.find("window:") == std::string::npos, "no window: " << r.output);
        }
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        EXPECT_TRUE(fs::exists(Path("recording.json"))) << "the recording is still written\n" << r.output;
    }
}

TEST_F(OutputFilesEndToEnd, AnAnalyticsLogBesideTheSaveThatIsAPipeIsToldAndEndsTheRunWithOne) {
    ASSERT_EQ(mkfifo(Path("analytics.jsonl").c_str(), 0600), 0);
    Result r = Run("run --headless --scene Sandbox --seconds 0.2 --save '" + Path("save.db") + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("cannot append to " + Path("analytics.jsonl") + ": is a pipe"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("Ran 12 frames"), std::string::npos) << "the game is still played\n" << r.output;
}

}  // namespace
