/*
 * Formats a LevelResult for people and for programs. Both functions list the fields by hand, so a
 * field added to the struct has to be added to each of them.
 */
#include "game/autoplay/LevelResult.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace game {

std::string Describe(const LevelResult& r) {
    char line[512];
    // The write is bounded by the buffer: text beyond 511 characters would be cut, the closing
    // newline with it. The casts to long long match %lld whatever type int64_t is on the platform.
    std::snprintf(
        line, sizeof line,
        "level %d: %s %.2f s of play; balls spawned %lld, scored %lld; money earned %lld, spent %lld; "
        "gates bought %d, upgrades %d, extra balls %d; peak live balls %lld, peak ball value %d, peak "
        "simulation %.2f ms a frame, peak memory %.0f MiB, %.2fx real time\n",
        r.level, r.won ? "won after" : "not won after", r.seconds, static_cast<long long>(r.ballsSpawned),
        static_cast<long long>(r.ballsScored), static_cast<long long>(r.moneyEarned),
        static_cast<long long>(r.moneySpent), r.gatesBought, r.upgrades, r.extraBalls,
        static_cast<long long>(r.peakLiveBalls), r.peakBallValue, r.peakSimulationMs, r.peakResidentMb,
        r.realTimeRatio);
    return line;
}

nlohmann::json ToJson(const LevelResult& r) {
    // Every inner list is a string and a value, which is what makes the library build an object
    // instead of an array.
    return {{"level", r.level},
            {"won", r.won},
            {"seconds", r.seconds},
            {"ballsSpawned", r.ballsSpawned},
            {"ballsScored", r.ballsScored},
            {"moneyEarned", r.moneyEarned},
            {"moneySpent", r.moneySpent},
            {"gatesBought", r.gatesBought},
            {"upgrades", r.upgrades},
            {"extraBalls", r.extraBalls},
            {"peakLiveBalls", r.peakLiveBalls},
            {"peakBallValue", r.peakBallValue},
            {"peakSimulationMs", r.peakSimulationMs},
            {"peakResidentMb", r.peakResidentMb},
            {"realTimeRatio", r.realTimeRatio}};
}

}  // namespace game
