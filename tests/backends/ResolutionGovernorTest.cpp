// The drawing resolution of the web canvas: capped, lowered while drawing makes frames long, raised
// again once they keep time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/ResolutionGovernor.h"

using namespace engine;

namespace {

constexpr int kFirst = 8, kWindow = 30;  // the default settings' windows

void Feed(ResolutionGovernor& g, int frames, double intervalMs, double workMs) {
    for (int i = 0; i < frames; ++i) g.Frame(intervalMs, workMs);
}

TEST(ResolutionGovernorTest, TheDeviceRatioIsCappedAtTwo) {
    const ResolutionGovernor g;
    const struct {
        float device, drawn;
    } cases[] = {{3.0f, 2.0f}, {2.625f, 2.0f}, {2.0f, 2.0f}, {1.5f, 1.5f}, {1.0f, 1.0f}, {0.75f, 0.75f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(g.Ratio(c.device), c.drawn) << "device " << c.device;
}

// A step down keeps the pixels to what the frame time allows (the ratio by the square root of the
// budget over the interval), within a least and a largest step.
TEST(ResolutionGovernorTest, LongFramesLowerTheRatioByTheirOverrunDownToOnePixelPerCssPixel) {
    const struct {
        double intervalMs;
        float ratio;  // at 3x after the first judgement
    } cases[] = {
        {33.3, 2.0f * std::sqrt(17.5f / 33.3f)},
        {20.5, 2.0f * 0.85f},  // just over: the least step
        {100.0, 1.0f},         // far over: the largest, half
        {19.0, 2.0f},          // within the budget's slack
    };
    for (const auto& c : cases) {
        ResolutionGovernor g;
        Feed(g, kFirst - 1, c.intervalMs, 4.0);
        EXPECT_FLOAT_EQ(g.Ratio(3.0f), 2.0f) << "judged only once the first window is full";
        Feed(g, 1, c.intervalMs, 4.0);
        EXPECT_NEAR(g.Ratio(3.0f), c.ratio, 1e-4f) << c.intervalMs << " ms";
    }
    ResolutionGovernor g;
    Feed(g, kFirst + 20 * kWindow, 40.0, 4.0);
    EXPECT_FLOAT_EQ(g.Ratio(3.0f), 1.0f);
    EXPECT_FLOAT_EQ(g.Ratio(1.0f), 1.0f) << "a 1x screen is never drawn below its pixels";
    // A few long frames in a window that mostly keeps time change nothing: the median judges.
    ResolutionGovernor h;
    for (int i = 0; i < kFirst + kWindow; ++i) h.Frame(i % 4 == 0 ? 50.0 : 16.7, 3.0);
    EXPECT_FLOAT_EQ(h.Ratio(3.0f), 2.0f);
}

TEST(ResolutionGovernorTest, FramesLongFromTheGamesOwnWorkKeepTheRatio) {
    ResolutionGovernor g;
    Feed(g, kFirst + 10 * kWindow, 40.0, 30.0);
    EXPECT_FLOAT_EQ(g.Ratio(2.0f), 2.0f);
    EXPECT_EQ(g.Lowered(), 0);
}

TEST(ResolutionGovernorTest, FramesThatKeepTimeRaiseItBackAndATooEagerRaiseWaitsLongerNextTime) {
    ResolutionGovernor g;
    Feed(g, kFirst, 20.5, 4.0);
    const float low = g.Ratio(2.0f);
    ASSERT_FLOAT_EQ(low, 2.0f * 0.85f);
    Feed(g, 3 * kWindow, 16.7, 4.0);
    EXPECT_FLOAT_EQ(g.Ratio(2.0f), low) << "three fast windows are not yet enough";
    Feed(g, kWindow, 16.7, 4.0);
    EXPECT_FLOAT_EQ(g.Ratio(2.0f), 2.0f);
    // The step up made frames long again: down, and the next step up waits eight windows, not four.
    Feed(g, kWindow, 20.5, 4.0);
    EXPECT_FLOAT_EQ(g.Ratio(2.0f), low);
    Feed(g, 7 * kWindow, 16.7, 4.0);
    EXPECT_FLOAT_EQ(g.Ratio(2.0f), low);
    Feed(g, kWindow, 16.7, 4.0);
    EXPECT_FLOAT_EQ(g.Ratio(2.0f), 2.0f);
    // Back at the cap it stays there however fast the frames.
    Feed(g, 40 * kWindow, 8.0, 2.0);
    EXPECT_FLOAT_EQ(g.Ratio(3.0f), 2.0f);
    EXPECT_EQ(g.Lowered(), 2);
    EXPECT_EQ(g.Raised(), 2);
}

}  // namespace
