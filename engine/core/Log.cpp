/*
 * Filters log lines by level and sends them to the terminal and to the registered sinks, all
 * through one process-wide state. The level helpers funnel into Write, which drops debug lines
 * while the switch is off, prints a rendered copy, then hands the sinks the untouched text. Colour
 * output and tag stripping share a single scanner and differ only in the callbacks they give it. A
 * capture object is itself a sink, registered for exactly as long as it lives.
 */
#include "engine/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

struct LogState {
    bool debug = false;
    bool console = true;
    // -1 means not yet checked; Write replaces it with 0 or 1 on the first line it prints.
    int stdoutIsTty = -1;
    // Pointers are not owned, so a sink has to be removed before it is destroyed.
    std::vector<LogSink*> sinks;
};

LogState& State() {
    // Built on first use, so logging from another file's static initialiser still finds a
    // constructed state.
    static LogState state;
    return state;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ANSI foreground sequence for a tag value: a colour name or "#RRGGBB".
std::string AnsiFor(std::string_view value) {
    std::string v = Lower(value);
    if (!v.empty() && v.front() == '"') v.erase(0, 1);
    if (!v.empty() && v.back() == '"') v.pop_back();
    // "#FF8000" gives 255;128;0. Characters past the seventh are ignored, and a short form such as
    // "#FFF" falls through to the default colour below.
    if (v.size() >= 7 && v[0] == '#') {
        auto hex = [&](size_t i) {
            return static_cast<int>(std::strtol(v.substr(i, 2).c_str(), nullptr, 16));
        };
        return "\x1b[38;2;" + std::to_string(hex(1)) + ";" + std::to_string(hex(3)) + ";" +
               std::to_string(hex(5)) + "m";
    }
    static const std::pair<const char*, const char*> names[] = {
        {"black", "30"},        {"red", "31"},  {"green", "32"}, {"yellow", "33"}, {"blue", "34"},
        {"magenta", "35"},      {"cyan", "36"}, {"white", "97"}, {"grey", "90"},   {"gray", "90"},
        {"orange", "38;5;208"}, {"lime", "92"}, {"aqua", "96"},  {"purple", "35"}, {"brown", "38;5;130"},
    };
    for (auto& [name, code] : names)
        if (v == name) return std::string("\x1b[") + code + "m";
    // Unknown names select the terminal's default foreground, so the tag still has an entry for
    // its closing tag to pop.
    return "\x1b[39m";
}

// Walks the text, calling `open(value)` for "<color=value>" and `close()` for "</color>", any case.
template <class Open, class Close, class Plain>
void ScanTags(std::string_view text, Open open, Close close, Plain plain) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t end = text.find('>', i);
            if (end != std::string_view::npos) {
                std::string tag = Lower(text.substr(i + 1, end - i - 1));
                if (tag.rfind("color=", 0) == 0) {
                    // Skips the 7 characters of "<color=": for "<color=red>" at i = 0, end is 10
                    // and the value is the 3 characters "red".
                    open(text.substr(i + 7, end - i - 7));
                    i = end + 1;
                    continue;
                }
                if (tag == "/color") {
                    close();
                    i = end + 1;
                    continue;
                }
            }
        }
        // An unmatched '<' is plain text and advances by one character only, so in "<<color=red>"
        // the second '<' still starts a tag.
        plain(text[i]);
        ++i;
    }
}

}  // namespace

namespace Log {

std::string TagsToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    // Holds the open colours so that a close restores the enclosing one: after
    // "<color=red>a<color=blue>b</color>", red is emitted again.
    std::vector<std::string> stack;
    ScanTags(
        text,
        [&](std::string_view v) {
            stack.push_back(AnsiFor(v));
            out += stack.back();
        },
        [&] {
            if (!stack.empty()) stack.pop_back();
            out += stack.empty() ? std::string("\x1b[0m") : stack.back();
        },
        [&](char c) { out += c; });
    // Unclosed tags would otherwise colour whatever the terminal prints next.
    if (!stack.empty()) out += "\x1b[0m";
    return out;
}

std::string Named(std::string_view type, std::string_view objectName) {
    std::string out(type);
    out.append(" \"").append(objectName).append("\"");
    return out;
}

std::string StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    ScanTags(
        text, [](std::string_view) {}, [] {}, [&](char c) { out += c; });
    return out;
}

void Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Returns before the sinks too, so they receive no debug lines while the switch is off.
    if (level == LogLevel::Debug && !s.debug) return;
    if (s.console) {
        FILE* stream = level >= LogLevel::Warning ? stderr : stdout;
#ifdef __EMSCRIPTEN__
        // The browser's console takes plain text, though the runtime's stdout calls itself a terminal.
        s.stdoutIsTty = 0;
#else
        // Both streams must be terminals, since one cached answer serves stdout and stderr alike.
        if (s.stdoutIsTty < 0) s.stdoutIsTty = isatty(fileno(stdout)) && isatty(fileno(stderr)) ? 1 : 0;
#endif
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        std::string body = s.stdoutIsTty ? TagsToAnsi(text) : StripTags(text);
        std::fprintf(stream, "%s%s\n", prefix, body.c_str());
    }
    // Copy: a sink may remove itself while being written to.
    auto sinks = s.sinks;
    for (LogSink* sink : sinks) sink->Write(level, text);
}

void Debug(std::string_view text) {
    Write(LogLevel::Debug, text);
}
void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void SetDebugEnabled(bool on) {
    State().debug = on;
}
bool DebugEnabled() {
    return State().debug;
}
void SetConsoleEnabled(bool on) {
    State().console = on;
}
bool ConsoleEnabled() {
    return State().console;
}

void AddSink(LogSink* sink) {
    State().sinks.push_back(sink);
}
void RemoveSink(LogSink* sink) {
    auto& v = State().sinks;
    // Takes out every entry for this sink, even if it was added twice; an unknown sink changes
    // nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

}  // namespace Log

LogCapture::LogCapture() {
    Log::AddSink(this);
}
LogCapture::~LogCapture() {
    Log::RemoveSink(this);
}

void LogCapture::Write(LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
}

bool LogCapture::Contains(std::string_view fragment) const {
    return Count(fragment) > 0;
}

int LogCapture::Count(std::string_view fragment) const {
    int n = 0;
    // Counts matching lines, not occurrences: a line holding the fragment twice adds one.
    for (auto& l : _lines)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
