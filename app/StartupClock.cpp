#include "app/StartupClock.h"

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace app {

double MillisecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start in ticks since boot; the process name (field 2) is in
    // parentheses and may hold spaces, so counting starts after its closing one.
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1.0;
    char line[1024] = {};
    size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = '\0';
    const char* p = std::strrchr(line, ')');
    if (!p) return -1.0;
    unsigned long long startTicks = 0;
    // After ")": state (3) then fields 4..21, then the start time (22).
    if (std::sscanf(p + 1,
                    " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &startTicks) != 1)
        return -1.0;
    long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1.0;
    double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(ticksPerSecond);
}

double MillisecondsSinceMain() {
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - origin).count();
}

}  // namespace app
