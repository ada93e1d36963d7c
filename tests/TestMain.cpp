// Test entry point: keeps the engine log off the terminal unless BALLSTREAM_TEST_LOG is set.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("BALLSTREAM_TEST_LOG")) engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
