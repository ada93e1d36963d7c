/*
 * Builds one JSON line per gameplay event, appends it to a log file and keeps a copy in memory.
 * The constructor recovers the level number by counting completed levels in the existing file, so
 * the text Report() writes and the text searched for there must stay in step.
 */
#include "engine/services/JsonLinesAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

long long WallClockMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// 1714564800250 ms splits into 1714564800 s and 250 ms, giving "2024-05-01T12:00:00.250Z".
std::string IsoTime(long long ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms % 1000));
    return text;
}

}  // namespace

// "saves/save.db" gives "saves/analytics.jsonl", and a bare "save.db" gives "analytics.jsonl".
std::string JsonLinesAnalytics::PathBeside(const std::string& savePath) {
    if (savePath.empty() || savePath == ":memory:") return "";
    return (fs::path(savePath).parent_path() / kFileName).string();
}

JsonLinesAnalytics::JsonLinesAnalytics(std::string path)
    : clock(WallClockMilliseconds), _path(std::move(path)) {
    if (_path.empty()) return;
    // The level count goes on from the log's earlier runs.
    std::ifstream in(_path);
    std::string line;
    // Must match Report()'s spacing exactly. Three matching lines give level 4; a missing file
    // leaves it at 1.
    const std::string completed = std::string("\"event\": \"") + kLevelCompleted + "\"";
    while (std::getline(in, line))
        if (line.find(completed) != std::string::npos) ++_level;
}

void JsonLinesAnalytics::GameplayStarted() {
    Report(kGameplayStarted, _level);
}

// The line carries the level just finished, so the count moves on only after the report.
void JsonLinesAnalytics::LevelCompleted() {
    Report(kLevelCompleted, _level);
    ++_level;
}

void JsonLinesAnalytics::LevelFailed() {
    Report(kLevelFailed, _level);
}

// The event name goes in unescaped, so it must need no JSON escaping.
void JsonLinesAnalytics::Report(const char* event, int level) {
    std::string line = "{\"time\": \"" + IsoTime(clock ? clock() : 0) + "\", \"event\": \"" + event +
                       "\", \"level\": " + std::to_string(level) + "}";
    if (!_path.empty()) {
        std::error_code ec;
        const fs::path parent = fs::path(_path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        std::ofstream out(_path, std::ios::app | std::ios::binary);
        out << line << "\n";
        // Flushing brings a failed write to light before the stream is tested.
        out.flush();
        if (!out && _healthy) {
            _healthy = false;
            Log::Error("Analytics: cannot append to " + _path + "; reports are kept in memory only");
        }
    }
    _lines.push_back(std::move(line));
}

}  // namespace engine
