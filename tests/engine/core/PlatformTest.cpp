/*
 * Feeds a platform three times as many haptic pulses as its history holds and checks which remain.
 */
#include "engine/core/Platform.h"

#include <gtest/gtest.h>

namespace {

TEST(Platform, HapticPulsesKeepTheNewestInOrderAndStayBounded) {
    engine::Platform platform;
    const size_t cap = engine::Platform::kHapticHistory;
    for (size_t i = 0; i < 3 * cap; ++i) platform.HapticPulse(0.5f, static_cast<float>(i));
    const auto& pulses = platform.HapticPulses();
    ASSERT_EQ(pulses.size(), cap);
    // Pulses 0 to 3 * cap - 1 went in and the oldest 2 * cap dropped out, so index 0 holds pulse 2
    // * cap.
    for (size_t i = 0; i < cap; ++i) EXPECT_EQ(pulses[i].seconds, static_cast<float>(2 * cap + i)) << i;
    // Out-of-range pulses are clamped as they are kept.
    platform.HapticPulse(-1.0f, -2.0f);
    EXPECT_EQ(pulses.back().intensity, 0.0f);
    EXPECT_EQ(pulses.back().seconds, 0.0f);
    EXPECT_EQ(pulses.front().seconds, static_cast<float>(2 * cap + 1));
}

}  // namespace
