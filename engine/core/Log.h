#pragma once
// The engine log. Lines may carry inline colour tags such as "<color=White>text</Color>"; the text keeps
// them, and the terminal output turns them into ANSI colours (or strips them when stdout is not a
// terminal). Debug lines are written only while the debug switch is on.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Receives every line that passes the debug switch, with its tags intact.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

namespace Log {

void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

/// Debug lines are dropped unless this is on (off by default).
void SetDebugEnabled(bool on);
bool DebugEnabled();

/// Turns the terminal output on or off (tests switch it off); sinks still receive lines.
void SetConsoleEnabled(bool on);
bool ConsoleEnabled();

void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);

/// The text with colour tags replaced by ANSI escape sequences.
std::string TagsToAnsi(std::string_view text);
/// The text with colour tags removed.
std::string StripTags(std::string_view text);
/// How a line names a component: its type and its object's name in quotes (`Level "Level 3"`).
std::string Named(std::string_view type, std::string_view objectName);

}  // namespace Log

/// Collects log lines while it lives; used by tests and tools to see what was logged.
class LogCapture : public LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& Lines() const { return _lines; }
    /// True if some line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// Number of lines that contain `fragment`.
    int Count(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
};

}  // namespace engine
