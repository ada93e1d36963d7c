#include <gtest/gtest.h>

#include "engine/backends/sdl/PortraitSize.h"

namespace {

using engine::ChoosePortraitSize;
using engine::PortraitSize;

// The window opens as large as the display has room for in portrait, keeps the size it was left at
// while that fits, and never opens too small to play.
TEST(PortraitSizeTest, TheLargestPortraitThatFitsOrTheSizeLeftAt) {
    struct Case {
        const char* display;
        int usableWidth, usableHeight;
        PortraitSize asked, expected;
    };
    const Case cases[] = {
        {"1080p less a taskbar", 1920, 1040, {}, {549, 976}},
        {"1440p", 2560, 1440, {}, {774, 1376}},
        {"a narrow portrait monitor: the width limits", 600, 1900, {}, {600, 1066}},
        {"the size left at fits", 1920, 1040, {700, 900}, {700, 900}},
        {"left at on a bigger screen, too tall here", 1920, 800, {774, 1376}, {414, 736}},
        {"left at smaller than playable", 1920, 1040, {100, 200}, {549, 976}},
        {"a display smaller than playable", 320, 400, {}, {270, 480}},
    };
    for (const Case& c : cases) {
        const PortraitSize got = ChoosePortraitSize(c.usableWidth, c.usableHeight, c.asked);
        EXPECT_EQ(got.width, c.expected.width) << c.display;
        EXPECT_EQ(got.height, c.expected.height) << c.display;
    }
}

}  // namespace
