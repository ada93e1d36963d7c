// The game window's size across runs: the first opens at the largest portrait size the display has
// room for, the size the window is left at is remembered beside the save, and the next run opens at
// it; a size the display cannot hold, or a damaged file, falls back to the fitted one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/RequireDevice.h"
#include "support/ScratchFolderTest.h"

namespace {

class WindowSizeEndToEnd : public ScratchFolderTest {
protected:
    WindowSizeEndToEnd() : ScratchFolderTest("window-size") {}

    // Opens the window (SDL's offscreen display, 1024 x 768) for a moment and returns the size of
    // the frame it drew; {0, 0} when there was none.
    std::pair<int, int> OpenWindow(std::string* output) {
        const std::string out = Path("out.txt"), shot = Path("shot.png");
        std::remove(shot.c_str());
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 20 " +
                                std::string(BALLSTREAM_BINARY_DIR) +
                                "/app/ballstream run --scene Sandbox --seconds 0.2 --save '" +
                                Path("save.db") + "' --screenshot '" + shot + "' > '" + out + "' 2>&1";
        const int status = std::system(cmd.c_str());
        *output = cmd + "\n" + Read(out);
        std::ifstream png(shot, std::ios::binary);
        unsigned char header[24] = {};
        if (status != 0 || !png.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
        auto be32 = [&](int at) {
            return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
        };
        return {be32(16), be32(20)};
    }
};

TEST_F(WindowSizeEndToEnd, OpensFittedThenAtTheSizeItWasLeftAt) {
    std::string output;
    const auto fitted = OpenWindow(&output);
    BS_REQUIRE_DEVICE(fitted.first > 0, "no window: " << output);
    EXPECT_EQ(fitted, std::make_pair(396, 704)) << "768 points less the title bar, at 9:16\n" << output;
    EXPECT_EQ(Read(Path("window.json")), "{\"height\":704,\"width\":396}\n");

    Write("window.json", "{\"width\": 450, \"height\": 700}");  // the player made it smaller
    EXPECT_EQ(OpenWindow(&output), std::make_pair(450, 700)) << output;
    EXPECT_EQ(Read(Path("window.json")), "{\"height\":700,\"width\":450}\n");

    for (const char* kept : {"{\"width\": 900, \"height\": 1600}", "{\"width\": \"wide\"}", "not json"}) {
        Write("window.json", kept);
        EXPECT_EQ(OpenWindow(&output), fitted) << kept << "\n" << output;
    }
}

}  // namespace
