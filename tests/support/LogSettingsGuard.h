#pragma once
// Saves the log's switches (terminal output, debug lines) and puts them back when it goes out of
// scope, so a test that quiets or opens up the log leaves it as it found it for the tests after it.
#include "engine/core/Log.h"

namespace testing_support {

class LogSettingsGuard {
public:
    LogSettingsGuard() : _console(engine::Log::ConsoleEnabled()), _debug(engine::Log::DebugEnabled()) {}
    ~LogSettingsGuard() {
        engine::Log::SetConsoleEnabled(_console);
        engine::Log::SetDebugEnabled(_debug);
    }
    LogSettingsGuard(const LogSettingsGuard&) = delete;
    LogSettingsGuard& operator=(const LogSettingsGuard&) = delete;

private:
    bool _console;
    bool _debug;
};

}  // namespace testing_support
