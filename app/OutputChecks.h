#pragma once
// What a run checks of its log files at its end, so that a log that lost lines ends it with status 1.
namespace engine {
class Engine;
}

namespace app {

/// False, with a line saying so, when the analytics event log could not take every report (the
/// reason went to the log when it happened).
bool AnalyticsWritten(engine::Engine& engine);

}  // namespace app
