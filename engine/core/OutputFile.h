#pragma once
// A file the program writes for its user: a screenshot, a dump, a report, a recording, an event log.
// Only a regular file is opened (or made, when nothing is at the path): a pipe would hold the program
// until something reads it, and a device swallows or refuses what is written, neither of which is what
// a path to an output file means. Every write is checked to its last byte and the close too, so a full
// disk is told rather than lost. Reasons come back as text without the path ("is a pipe, not a regular
// file", "No space left on device"), for the caller to put after its own words.
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
public:
    enum class Mode {
        Replace,  // what the file held is gone once it is open
        Append,   // writes go to its end; what it holds can be read back (ReadTail)
    };

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    /// Opens `path` (made with mode 0644 when missing, its folder not); false, with `error`, when
    /// something other than a regular file is there or it cannot be opened. Never waits on a pipe.
    bool Open(const std::string& path, Mode mode, std::string* error);
    bool IsOpen() const { return _fd >= 0; }
    /// Writes all of `bytes`; false, with `error`, when any of them could not be written.
    bool Write(std::string_view bytes, std::string* error);
    /// The file's size in bytes now (-1 when it is not open).
    long long Size() const;
    /// Up to `count` bytes ending at the end of the file, into `out`.
    bool ReadTail(size_t count, std::string& out, std::string* error) const;
    /// Closes the file; false, with `error`, when the system could not finish writing it.
    bool Close(std::string* error);

    /// Replaces the file at `path` with `bytes`: Open, Write, Close.
    static bool WriteWhole(const std::string& path, std::string_view bytes, std::string* error);
    /// Up to `count` bytes at the end of the regular file at `path`; empty and true when nothing is
    /// there, false with `error` when something other than a regular file is.
    static bool ReadTailOf(const std::string& path, size_t count, std::string& out, std::string* error);
    /// "" when `path` is a regular file (links followed) or nothing; otherwise why it cannot be one
    /// ("is a pipe, not a regular file").
    static std::string WhyNotRegular(const std::string& path);

private:
    int _fd = -1;
};

}  // namespace engine
