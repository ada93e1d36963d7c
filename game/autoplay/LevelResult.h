#pragma once
// What the bot's play of one level took, and the two ways it is reported: one line of text and one
// JSON object.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace game {

/// Times are seconds of game time from PLAY (paused time does not count).
struct LevelResult {
    int level = 0;  // the level's number in the cycle, 1 first
    bool won = false;
    double seconds = 0.0;  // to the win, or played so far
    int64_t ballsSpawned = 0;
    int64_t ballsScored = 0;
    int64_t moneyEarned = 0;
    int64_t moneySpent = 0;
    int gatesBought = 0;
    int upgrades = 0;
    int extraBalls = 0;
    // What the level cost to run. The simulation time is the processor time of the main thread between
    // two of the bot's looks (the engine's step: game, physics and, in a window, drawing), averaged over
    // each second of play; the peak is the heaviest such second.
    int64_t peakLiveBalls = 0;
    int32_t peakBallValue = 0;
    double peakSimulationMs = 0.0;
    /// The process's peak resident memory by the level's end, in MiB (0 where it cannot be read).
    double peakResidentMb = 0.0;
    /// Game seconds played for each wall second of the level's frames (0 before any).
    double realTimeRatio = 0.0;
};

/// "level N: won after S s of play; ..." with every field, ending in a newline.
std::string Describe(const LevelResult& result);
/// The result as a JSON object, one member per field under the field's name.
nlohmann::json ToJson(const LevelResult& result);

}  // namespace game
