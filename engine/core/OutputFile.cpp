/*
 * Writes and reads back regular files through raw POSIX descriptors. An instance owns at most one
 * descriptor, with -1 meaning none: Open sets it, Write, Size and ReadTail work on it, and Close
 * or the destructor gives it up. The static helpers build a short-lived instance on the stack, so
 * their early returns release the descriptor too. Failures come back as false plus a text passed
 * through Tell, which accepts a null error pointer.
 */
#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a pipe";
    if (S_ISSOCK(mode)) return "is a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    return "is not a regular file";
}

std::string NotRegular(mode_t mode) {
    return KindOf(mode) + ", not a regular file";
}

void Tell(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Reads errno, so it must run before any other system call can overwrite it; that is why the
// failure paths in Open report first and close afterwards.
std::string SystemReason() {
    return std::strerror(errno);
}

}  // namespace

OutputFile::~OutputFile() {
    if (_fd >= 0) ::close(_fd);
}

std::string OutputFile::WhyNotRegular(const std::string& path) {
    struct stat st {};
    // A path that cannot be examined gives no objection here; Open then tries it and reports the
    // system's own reason.
    if (::stat(path.c_str(), &st) != 0) return "";
    return S_ISREG(st.st_mode) ? "" : NotRegular(st.st_mode);
}

bool OutputFile::Open(const std::string& path, Mode mode, std::string* error) {
    // Reusing an open instance drops the earlier file, and any error from that close goes
    // unreported.
    if (_fd >= 0) Close(nullptr);
    if (path.empty()) {
        Tell(error, "no path given");
        return false;
    }
    // Said before opening: opening a device may already do something.
    if (std::string why = WhyNotRegular(path); !why.empty()) {
        Tell(error, why);
        return false;
    }
    // Non-blocking, so a pipe put there since the look above fails the open instead of waiting for a
    // reader; not truncated until the file is known to be a regular one.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_CREAT;
    flags |= mode == Mode::Append ? (O_RDWR | O_APPEND) : O_WRONLY;
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        // ENXIO is what a write-only, non-blocking open of a pipe without a reader gives. Append
        // opens read-write, so a pipe may open there and is caught by the fstat check below.
        Tell(error, errno == ENXIO ? NotRegular(S_IFIFO) : SystemReason());
        return false;
    }
    struct stat st {};
    // Checks the descriptor itself, since the path may have come to name something else after the
    // first look.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Tell(error, NotRegular(st.st_mode));
        ::close(fd);
        return false;
    }
    if (mode == Mode::Replace && ::ftruncate(fd, 0) != 0) {
        Tell(error, SystemReason());
        ::close(fd);
        return false;
    }
    _fd = fd;
    return true;
}

bool OutputFile::Write(std::string_view bytes, std::string* error) {
    if (_fd < 0) {
        Tell(error, "the file is not open");
        return false;
    }
    while (!bytes.empty()) {
        // The system may take only part: of 10 bytes with 4 accepted, the loop goes round again
        // with the remaining 6.
        ssize_t n = ::write(_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Tell(error, n < 0 ? SystemReason() : "nothing could be written");
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

long long OutputFile::Size() const {
    struct stat st {};
    if (_fd < 0 || ::fstat(_fd, &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool OutputFile::ReadTail(size_t count, std::string& out, std::string* error) const {
    out.clear();
    const long long size = Size();
    if (size < 0) {
        Tell(error, "the file is not open");
        return false;
    }
    // With a size of 100, a count of 30 reads 30 bytes from offset 70, and a count of 500 reads
    // all 100 from offset 0.
    const size_t take = static_cast<size_t>(std::min<long long>(size, static_cast<long long>(count)));
    out.resize(take);
    size_t got = 0;
    while (got < take) {
        // pread leaves the file position alone, but needs a readable descriptor: Append opens one,
        // Replace is write-only.
        ssize_t n = ::pread(_fd, out.data() + got, take - got, static_cast<off_t>(size - take + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Tell(error, SystemReason());
            out.clear();
            return false;
        }
        if (n == 0) break;  // cut shorter meanwhile
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    return true;
}

bool OutputFile::Close(std::string* error) {
    if (_fd < 0) return true;
    const int fd = _fd;
    // Cleared before closing, so even after a failed close the destructor cannot close the same
    // number again, when it might belong to another file.
    _fd = -1;
    if (::close(fd) != 0) {
        Tell(error, SystemReason());
        return false;
    }
    return true;
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view bytes, std::string* error) {
    OutputFile file;
    if (!file.Open(path, Mode::Replace, error)) return false;
    if (!file.Write(bytes, error)) return false;
    return file.Close(error);
}

bool OutputFile::ReadTailOf(const std::string& path, size_t count, std::string& out, std::string* error) {
    out.clear();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return true;  // nothing there yet
    if (!S_ISREG(st.st_mode)) {
        Tell(error, NotRegular(st.st_mode));
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        Tell(error, SystemReason());
        return false;
    }
    OutputFile file;
    // From here the instance owns the descriptor, and each return below closes it.
    file._fd = fd;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        Tell(error, NotRegular(opened.st_mode));
        return false;
    }
    return file.ReadTail(count, out, error);
}

}  // namespace engine
