#pragma once
// Analytics written to a local event log: every report is appended to a file as one JSON line,
//   {"time": "2024-05-01T12:00:00.250Z", "event": "level_completed", "level": 3}
// with the wall-clock time in UTC, the event's name and the level it concerns. Like the publisher's
// service it keeps its own level count, carried over between runs: the last whole line of the file
// gives it (its level, or the next one after a completion), so only the file's tail is read however
// long the log has grown. A last line cut short (a write that never finished) is ended with a line
// break before the next report, so that report stands on a line of its own. Only a regular file is
// read or written; without a path, or with one that is no regular file, lines stay in memory only.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/PublisherAnalytics.h"

namespace engine {

class JsonLinesAnalytics final : public PublisherAnalytics {
public:
    static constexpr const char* kGameplayStarted = "gameplay_started";
    static constexpr const char* kLevelCompleted = "level_completed";
    static constexpr const char* kLevelFailed = "level_failed";
    /// The file name used beside the save file.
    static constexpr const char* kFileName = "analytics.jsonl";

    /// Appends to `path` (made with its folder when missing); "" keeps the lines in memory.
    explicit JsonLinesAnalytics(std::string path);

    void GameplayStarted() override;
    void LevelCompleted() override;
    void LevelFailed() override;

    const std::string& Path() const { return _path; }
    /// The level the next report concerns (1 on a fresh log).
    int Level() const { return _level; }
    /// Every line written by this run, oldest first, without the line break.
    const std::vector<std::string>& Lines() const { return _lines; }
    /// The wall clock, replaceable so tests get known times: milliseconds since 1970 (UTC).
    std::function<long long()> clock;
    /// False after a write failed or the path was refused; the reason went to the log once.
    bool Healthy() const { return _healthy; }

    /// The log's path for a save file at `savePath`: analytics.jsonl in the same folder ("" for an
    /// in-memory save).
    static std::string PathBeside(const std::string& savePath);

private:
    void Report(const char* event, int level);
    void ReadLevel();
    void Fail(const std::string& why);

    std::string _path;
    int _level = 1;
    std::vector<std::string> _lines;
    bool _healthy = true;
    bool _refused = false;  // the path is no regular file: nothing goes there
};

}  // namespace engine
