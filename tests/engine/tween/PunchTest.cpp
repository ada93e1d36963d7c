/*
 * Runs punches and shakes frame by frame and checks how far they swing and that they leave the
 * property exactly where it began. Offsets are measured against the start value, so each test
 * knows or sets that value first. The punch test steps the engine itself in fine steps, while the
 * others use the fixture's frame helpers.
 */
#include <cmath>

#include "engine/tween/TweenFixture.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {

struct PunchCase {
    float vibrato;
    float elasticity;
};

// The offset along the punch axis stays within [-elasticity, 1] times the punch, swings `vibrato`
// times, and the value ends exactly at the start.
TEST_F(TweenFixture, PunchStaysInBoundsSwingsVibratoTimesAndEndsAtTheStart) {
    const PunchCase cases[] = {{10, 1.0f}, {10, 0.0f}, {6, 0.5f}, {2, 1.0f}};
    for (const PunchCase& c : cases) {
        t.SetLocalScale(Vector3(1.0f));
        tweens.PunchScale(t, Vector3(0.1f, 0.2f, 0.0f), 1.0f, c.vibrato, c.elasticity)
            .SetEase(Ease::InBack)    // ignored by punches
            .SetFrom(Vector3(7.0f));  // ignored by punches
        // Still 1 and not 7: the start value passed to SetFrom was not applied.
        EXPECT_EQ(t.LocalScale(), Vector3(1.0f));
        float lowest = 0.0f, highest = 0.0f;
        int swings = 0, lastSign = 0;
        // Fine steps so the extremes of fast swings are seen.
        for (int i = 0; i < 2000; ++i) {
            // 2000 steps cover the one second duration, about 200 for each of ten swings.
            engine.Step(1.0f / 2000.0f);
            // Dividing by the punch on that axis gives an offset where 1 is the full punch,
            // comparable between axes and cases.
            float off = (t.LocalScale().y - 1.0f) / 0.2f;
            EXPECT_NEAR((t.LocalScale().x - 1.0f) / 0.1f, off, 1e-3f);  // along the punch vector
            EXPECT_EQ(t.LocalScale().z, 1.0f);
            lowest = std::min(lowest, off);
            highest = std::max(highest, off);
            // Offsets within 1e-6 of zero count as no sign, so rounding noise at a crossing cannot
            // add a swing.
            int sign = off > 1e-6f ? 1 : (off < -1e-6f ? -1 : 0);
            if (sign != 0 && sign != lastSign) {
                ++swings;
                lastSign = sign;
            }
        }
        EXPECT_EQ(t.LocalScale(), Vector3(1.0f)) << "vibrato " << c.vibrato;
        EXPECT_LE(highest, 1.0f);
        EXPECT_GT(highest, 0.5f);
        EXPECT_GE(lowest, -c.elasticity - 1e-4f);
        if (c.elasticity == 0.0f) {
            EXPECT_EQ(lowest, 0.0f);
            EXPECT_EQ(swings, 1);  // only forward swings: the sign never changes
        } else {
            // The backward swing scales with elasticity: at 0.5 it must pass -0.1.
            EXPECT_LT(lowest, -0.2f * c.elasticity);
            EXPECT_EQ(swings, static_cast<int>(c.vibrato));
        }
        EXPECT_FALSE(tweens.IsTweening(t));
    }
}

TEST_F(TweenFixture, PunchPositionAndRotationReturnToTheStart) {
    t.SetLocalPosition(Vector3(1, 2, 3));
    t.SetLocalEulerAngles(Vector3(0, 0, 45));
    tweens.PunchPosition(t, Vector3(0, 1, 0), 0.2f, 10, 1).SetUnscaledTime();
    tweens.PunchRotation(t, Vector3(0, 0, 30), 0.2f);
    engine.time().SetTimeScale(0.0f);
    Run(0.1f);
    EXPECT_NE(t.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(t.LocalEulerAngles().z, 45.0f, 1e-3f);  // scaled: not moving at time scale 0
    engine.time().SetTimeScale(1.0f);
    // The position punch has 0.1 s left, the rotation punch its whole 0.2 s, since it stood still
    // at time scale 0.
    Run(0.2f);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(t.LocalEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ShakeStaysWithinStrengthAndEndsAtTheStart) {
    tweens.ShakePosition(t, 0.5f, Vector3(0.3f, 0.3f, 0.0f), 12);
    bool moved = false;
    // 30 frames at 60 per second cover the 0.5 s shake, so the last one lands on the end.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        Vector3 p = t.LocalPosition();
        EXPECT_LE(std::fabs(p.x), 0.3f);
        EXPECT_LE(std::fabs(p.y), 0.3f);
        EXPECT_EQ(p.z, 0.0f);
        moved = moved || p.x != 0.0f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(t.LocalPosition(), Vector3(0.0f));
}

}  // namespace
