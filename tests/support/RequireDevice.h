#pragma once
// Tests that need a device (a GL context, an audio device) fail when it cannot be had, so CI and the
// README's test command never pass a broken driver set-up off as skipped tests. A developer on a
// machine without one sets BALLSTREAM_ALLOW_NO_DEVICE=1, and those tests skip instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace testing_support {

/// True when BALLSTREAM_ALLOW_NO_DEVICE=1 lets tests whose device is missing skip.
inline bool MissingDevicesMaySkip() {
    const char* allow = std::getenv("BALLSTREAM_ALLOW_NO_DEVICE");
    return allow && std::strcmp(allow, "1") == 0;
}

}  // namespace testing_support

/// In a test body or SetUp: goes on when `available`, else skips (when allowed) or fails the test;
/// `why` is streamed into the message ("no GL: " << error).
#define BS_REQUIRE_DEVICE(available, why)                  \
    if (available) {                                       \
    } else if (::testing_support::MissingDevicesMaySkip()) \
        GTEST_SKIP() << why;                               \
    else                                                   \
        FAIL() << why << " (BALLSTREAM_ALLOW_NO_DEVICE=1 skips tests that need it)"
