// Runs `ballstream balance` of the real executable on level 1: the table has the bot's win, the
// no-touch player's slower one (or the time limit where it did not win) and the newcomer's, and the
// chart shows them as bars; a level not won is drawn hatched up to the limit.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;

class BalanceEndToEnd : public ScratchFolderTest {
protected:
    BalanceEndToEnd() : ScratchFolderTest("balance") {}

    std::string Balance(const std::string& args, int* status) {
        const std::string out = (dir / "out.txt").string();
        const std::string cmd = std::string(BALLSTREAM_BINARY_DIR) + "/app/ballstream balance --out '" +
                                (dir / "docs").string() + "' " + args + " > '" + out + "' 2>&1";
        *status = std::system(cmd.c_str());
        return cmd + "\n" + Read(out);
    }
    // Pixels of the chart within a few steps of `rgb`.
    int PixelsOf(const unsigned char* px, int w, int h, int r, int g, int b) {
        int n = 0;
        for (int i = 0; i < w * h; ++i)
            n += std::abs(px[i * 4] - r) < 8 && std::abs(px[i * 4 + 1] - g) < 8 &&
                 std::abs(px[i * 4 + 2] - b) < 8;
        return n;
    }
};

TEST_F(BalanceEndToEnd, TheTableAndChartShowTheBotsWinAndTheNoTouchPlayersSlowerWinOrLimit) {
    int status = 0;
    const std::string output = Balance("--levels 1 --limit 120 --jobs 2", &status);
    ASSERT_EQ(status, 0) << output;
    const std::string table = Read(dir / "docs" / "balance.md");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        table, m, std::regex(R"(\n\| 1 \| ([0-9.]+) s \| (not won in 120 s|([0-9.]+) s) \|)")))
        << table;
    const double botSeconds = std::stod(m[1]);
    EXPECT_LT(botSeconds, 120.0);
    if (m[3].matched) {
        EXPECT_GT(std::stod(m[3]), botSeconds) << "the player who does not touch wins, more slowly";
    }
    // The newcomer, who does what the hints show, wins level 1 well before the player who does not touch.
    ASSERT_TRUE(std::regex_search(table, m, std::regex(R"(\n\| 1 \| [^|]+ \| [^|]+ \| ([0-9.]+) s \|)")))
        << table;
    const double newcomerSeconds = std::stod(m[1]);
    EXPECT_LT(newcomerSeconds, 120.0);
    EXPECT_NE(table.find("The newcomer won 1 of 1, 1 of them within 240 s."), std::string::npos) << table;
    EXPECT_EQ(table.find("| 2 |"), std::string::npos) << "only the levels asked for";
    // The run's cost closes the row: peak live balls and ball value, peak ms a frame, memory, speed.
    EXPECT_TRUE(std::regex_search(
        table,
        std::regex(
            R"(\n\| 1 \|.*\| [1-9][0-9]* \| [1-9][0-9]* \| [0-9.]+ \| [1-9][0-9]* MiB \| [0-9.]+x \|\n)")))
        << table;
    EXPECT_NE(table.find("The bot won 1 of 1 levels"), std::string::npos) << table;
    EXPECT_NE(output.find(table), std::string::npos) << "the table is printed too";

    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load((dir / "docs" / "balance.png").c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << "no chart";
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    // A bar for each (with its legend swatch): solid for a win, stripes up to the limit for none.
    const int bot = PixelsOf(px, w, h, 41, 115, 217), idle = PixelsOf(px, w, h, 237, 140, 38);
    EXPECT_GT(bot, 2000) << "the bot's bar";
    EXPECT_GT(idle, 2000) << "the no-touch player's bar";
    EXPECT_GT(PixelsOf(px, w, h, 51, 178, 89), 1000) << "the newcomer's bar";
    stbi_image_free(px);
}

TEST_F(BalanceEndToEnd, ALevelNotWonWithinTheLimitIsMarkedSoInTheTableAndTheChart) {
    int status = 0;
    const std::string output = Balance("--levels 1 --limit 1.5 --jobs 2", &status);
    ASSERT_EQ(status, 0) << output;
    const std::string table = Read(dir / "docs" / "balance.md");
    EXPECT_NE(table.find("\n| 1 | not won in 1.5 s | not won in 1.5 s | not won in 1.5 s |"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("The bot won 0 of 1 levels within the limit; the no-touch player won none."),
              std::string::npos)
        << table;
    int w = 0, h = 0, channels = 0;
    unsigned char* px = stbi_load((dir / "docs" / "balance.png").c_str(), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << "no chart";
    // Both bars hatched up to the limit.
    EXPECT_GT(PixelsOf(px, w, h, 41, 115, 217), 2000);
    EXPECT_GT(PixelsOf(px, w, h, 237, 140, 38), 2000);
    stbi_image_free(px);
}

TEST_F(BalanceEndToEnd, BadFlagsAreRefused) {
    for (const char* args : {"--levels 0", "--limit -1", "--jobs 0", "--bogus"}) {
        int status = 0;
        const std::string output = Balance(args, &status);
        EXPECT_EQ(WEXITSTATUS(status), 2) << output;
        EXPECT_FALSE(fs::exists(dir / "docs" / "balance.md")) << output;
    }
}

}  // namespace
