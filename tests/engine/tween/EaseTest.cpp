/*
 * Checks the easing curves as plain functions of progress, with no tween engine involved. A table
 * pins single values, a sweep over the enum pins the ends and the clamping, and a dense scan
 * compares the sine curves with the standard library. The last test covers the overshoot parameter
 * and the default ease.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(EaseTest, ValuesAtSamplePoints) {
    // In and Out forms mirror each other, Out(t) = 1 - In(1 - t), so InQuad 0.25 pairs with
    // OutQuad 0.75. InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975.
    const EaseCase cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.25f, 0.5f * (1.0f - std::cos(3.14159265f * 0.25f))},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f) << ToString(c.ease) << " at " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsProgress) {
    // Relies on the enumerators being contiguous from 0 with InOutBounce last; an ease added after
    // it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        Ease e = static_cast<Ease>(i);
        // The ends are compared exactly, so a formula that only comes close needs its ends handled
        // apart: 2^(10(t - 1)) gives about 0.001 at 0.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << ToString(e);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << ToString(e);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << ToString(e);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << ToString(e);
        // Close to the ends the curves are continuous with the end values (Circ is steepest there).
        EXPECT_NEAR(Evaluate(e, 0.9999f), 1.0f, 0.02f) << ToString(e);
        // For OutCirc this is sqrt(1 - 0.9999^2), about 0.0141, which is why the tolerance is as
        // wide as 0.02.
        EXPECT_NEAR(Evaluate(e, 0.0001f), 0.0f, 0.02f) << ToString(e);
    }
}

TEST(EaseTest, SineEasesFollowTheLibrarySineAcrossTheirRange) {
    const double pi = 3.14159265358979323846;
    for (int i = 1; i < 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        // Widens the already rounded float, so both sides see the same input and the tolerance
        // covers only the error of the curve.
        const double x = t;
        EXPECT_NEAR(Evaluate(Ease::InSine, t), 1.0 - std::cos(x * pi / 2.0), 3e-7) << t;
        EXPECT_NEAR(Evaluate(Ease::OutSine, t), std::sin(x * pi / 2.0), 3e-7) << t;
        EXPECT_NEAR(Evaluate(Ease::InOutSine, t), 0.5 * (1.0 - std::cos(x * pi)), 3e-7) << t;
    }
}

TEST(EaseTest, BackOvershootFollowsTheParameterAndDefaultEaseIsOutQuad) {
    // A larger overshoot goes further past the end.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f, 3.0f), Evaluate(Ease::OutBack, 0.7f));
    // Without overshoot the squared term vanishes and the cubic one remains, 0.875 at 0.5.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutCubic, 0.5f), 1e-5f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    EXPECT_STREQ(ToString(Ease::InOutSine), "InOutSine");
}

}  // namespace
