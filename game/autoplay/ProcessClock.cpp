/*
 * Reads the bot's timing and memory figures straight from the C++ steady clock, the POSIX
 * per-thread clock and Linux's /proc.
 */
#include "game/autoplay/ProcessClock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace game {

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double PeakResidentMb() {
    // VmHWM, in kB.
    std::ifstream status("/proc/self/status");
    std::string line;
    // "VmHWM: 2048 kB" gives 2.0: strtod skips the blanks and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

}  // namespace game
