// Mip levels made on the CPU: sizes halve rounding down, each texel the rounded mean of what it covers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/backends/gl/MipLevels.h"

using namespace engine;

TEST(MipLevelsTest, EachTexelIsTheMeanOfTheTexelsItCovers) {
    struct Case {
        const char* name;
        int width, height;
        std::vector<uint8_t> red;  // the source's red channel, rows top to bottom
        int outWidth, outHeight;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"2x2 rounds the mean half up", 2, 2, {0, 0, 255, 255}, 1, 1, {128}},
        {"4x2 keeps left and right apart", 4, 2, {0, 0, 200, 100, 0, 0, 100, 200}, 2, 1, {0, 150}},
        {"2x4 keeps top and bottom apart", 2, 4, {10, 10, 10, 10, 90, 90, 90, 90}, 1, 2, {10, 90}},
        {"odd sides drop the last row and column",
         3,
         3,
         {40, 80, 255, 40, 80, 255, 255, 255, 255},
         1,
         1,
         {60}},
        {"a row one texel high", 4, 1, {0, 100, 50, 50}, 2, 1, {50, 50}},
        {"a column one texel wide", 1, 4, {0, 100, 30, 40}, 1, 2, {50, 35}},
        {"a single texel stays", 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every channel carries its own value, so a channel mixed with its neighbour shows.
        std::vector<uint8_t> src;
        for (uint8_t r : c.red) src.insert(src.end(), {r, static_cast<uint8_t>(255 - r), 7, 255});
        std::vector<uint8_t> out(3, 0);
        HalveRgba(src.data(), c.width, c.height, out);
        ASSERT_EQ(out.size(), static_cast<size_t>(c.outWidth) * c.outHeight * 4);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(out[i * 4 + 0], c.expected[i]) << "texel " << i;
            EXPECT_NEAR(out[i * 4 + 1], 255 - c.expected[i], 1) << "texel " << i;
            EXPECT_EQ(out[i * 4 + 2], 7);
            EXPECT_EQ(out[i * 4 + 3], 255);
        }
    }
}
