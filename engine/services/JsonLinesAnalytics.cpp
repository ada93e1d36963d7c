#include "engine/services/JsonLinesAnalytics.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"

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

// Lines are under a hundred bytes; this much of the end holds hundreds of them.
constexpr size_t kTailBytes = 64 * 1024;

// The text after `"name": ` in a line as this log writes it; empty when the field is not there.
std::string_view FieldOf(std::string_view line, std::string_view name) {
    const std::string key = "\"" + std::string(name) + "\": ";
    const size_t at = line.find(key);
    return at == std::string_view::npos ? std::string_view() : line.substr(at + key.size());
}

// The level the next report concerns after `line`, or 0 when the line is not one of ours.
int LevelAfter(std::string_view line) {
    if (line.size() < 2 || line.front() != '{' || line.back() != '}') return 0;
    const std::string_view event = FieldOf(line, "event");
    const std::string_view level = FieldOf(line, "level");
    if (event.empty() || level.empty()) return 0;
    char* end = nullptr;
    const std::string digits(level.substr(0, level.find_first_not_of("0123456789")));
    const long n = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || n < 1 || n >= 1000000000) return 0;
    const std::string completed = std::string("\"") + JsonLinesAnalytics::kLevelCompleted + "\"";
    return static_cast<int>(event.substr(0, completed.size()) == completed ? n + 1 : n);
}

}  // namespace

// "saves/save.db" gives "saves/analytics.jsonl", and a bare "save.db" gives "analytics.jsonl".
std::string JsonLinesAnalytics::PathBeside(const std::string& savePath) {
    if (savePath.empty() || savePath == ":memory:") return "";
    return (fs::path(savePath).parent_path() / kFileName).string();
}

JsonLinesAnalytics::JsonLinesAnalytics(std::string path)
    : clock(WallClockMilliseconds), _path(std::move(path)) {
    if (!_path.empty()) ReadLevel();
}

void JsonLinesAnalytics::ReadLevel() {
    std::string tail, why;
    if (!OutputFile::ReadTailOf(_path, kTailBytes, tail, &why)) {
        _refused = true;
        Fail(why);
        return;
    }
    if (tail.empty()) return;
    if (tail.back() != '\n')
        Log::Warning("Analytics: the last line of " + _path +
                     " was cut short; it is ended before the next report");
    // The count goes on from the last whole line of earlier runs, read from the end back.
    size_t end = tail.rfind('\n');
    while (end != std::string::npos && end > 0) {
        const size_t start = tail.rfind('\n', end - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        // The first line of the tail may be the end of one that began before it.
        if (start == std::string::npos && tail.size() == kTailBytes) break;
        if (int level = LevelAfter(std::string_view(tail).substr(from, end - from)); level > 0) {
            _level = level;
            return;
        }
        end = start;
    }
}

void JsonLinesAnalytics::Fail(const std::string& why) {
    if (!_healthy) return;
    _healthy = false;
    Log::Error("Analytics: cannot append to " + _path + ": " + why + "; reports are kept in memory only");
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

void JsonLinesAnalytics::Report(const char* event, int level) {
    std::string line = "{\"time\": \"" + IsoTime(clock ? clock() : 0) + "\", \"event\": \"" + event +
                       "\", \"level\": " + std::to_string(level) + "}";
    if (!_path.empty() && !_refused) {
        std::error_code ec;
        const fs::path parent = fs::path(_path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        OutputFile out;
        std::string why, last;
        bool ok = out.Open(_path, OutputFile::Mode::Append, &why);
        // A line left unfinished (by this run's failed write or an earlier run's) is ended first.
        if (ok && out.Size() > 0) ok = out.ReadTail(1, last, &why);
        if (ok) ok = out.Write((!last.empty() && last != "\n" ? "\n" : "") + line + "\n", &why);
        if (!out.Close(ok ? &why : nullptr)) ok = false;
        if (!ok) Fail(why);
    }
    _lines.push_back(std::move(line));
}

}  // namespace engine
