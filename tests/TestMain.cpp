// Test entry point: keeps the engine log off the terminal unless BALLSTREAM_TEST_LOG is set, and fails
// the run when a test leaves the log's switches other than it found them (use LogSettingsGuard).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class LogSettingsCheck : public ::testing::EmptyTestEventListener {
public:
    bool changed = false;

private:
    void OnTestStart(const ::testing::TestInfo&) override {
        _console = engine::Log::ConsoleEnabled();
        _debug = engine::Log::DebugEnabled();
    }
    // A listener cannot fail a test that has ended, so the run's exit status carries it.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (engine::Log::ConsoleEnabled() == _console && engine::Log::DebugEnabled() == _debug) return;
        changed = true;
        std::fprintf(stderr, "%s.%s left the log settings changed (console %d -> %d, debug %d -> %d)\n",
                     test.test_suite_name(), test.name(), _console, engine::Log::ConsoleEnabled(), _debug,
                     engine::Log::DebugEnabled());
    }

    bool _console = true;
    bool _debug = false;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("BALLSTREAM_TEST_LOG")) engine::Log::SetConsoleEnabled(false);
    auto* check = new LogSettingsCheck;  // the listener list owns it
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    int result = RUN_ALL_TESTS();
#if defined(__SANITIZE_ADDRESS__)
    // Leaks are checked here, while the shared GL context is still open: closing it at exit unloads
    // the GL driver, and what the driver keeps in its own globals would then look leaked, from a
    // module no longer there to name. A leak ends the program with the leak checker's exit code.
    __lsan_do_leak_check();
#endif
    return check->changed ? 1 : result;
}
