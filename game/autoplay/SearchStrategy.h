#pragma once
// The bot's own way of playing a chunk: the flexible gates shortened where the ball stream crosses
// them, gates and upgrades bought when the money is there, and each bounce corner turned and each
// bounce wall slid through its ways, measured by how fast the goal fills, and left the best way.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/autoplay/Strategy.h"

namespace game {

class FlexibleGate;

class SearchStrategy final : public Strategy {
public:
    using Strategy::Strategy;

    void LevelStarted() override;
    /// Remembers where balls are about to reach each gate, every third frame.
    void Look(uint64_t frame) override;
    void Play() override;

private:
    // What the bot has seen of a flexible gate.
    struct GateMemory {
        std::vector<engine::Vector3> crossings;  // where balls were about to cross it, newest last
        size_t next = 0;                         // ring position in `crossings`
        int failedDrags = 0;
        int drags = 0;
        float wantedLength = 0.0f;  // what the last reshape aimed at, until the next look
    };
    // A course piece tried each way round (a corner's turns, a wall's places), measured by how fast
    // the goal fills.
    struct Trial {
        int way = 0;             // the way being measured (a corner: quarter turns made so far)
        int scoredAtStart = -1;  // goal count when the way's measure began, -1 before
        double measureFrom = -1.0;
        bool measured = false;  // the current way has been measured
        int best = 0;
        float bestRate = -1.0f;  // balls a second into the goal the best way
        bool done = false;
        engine::Vector3 base{0.0f};  // a wall's place before the trial
    };

    bool TendGates();
    bool ShortenGate(FlexibleGate& gate, GateMemory& memory);
    bool Shop();
    bool CanBeginTrial(bool start) const;
    /// One look at a trial's current way; false once it is measured.
    bool Measuring(Trial& trial, const std::string& what);
    void NextWay(Trial& trial);
    bool TendCorners(bool start);
    bool TendWalls(bool start);

    std::map<uint64_t, GateMemory> _gates;
    std::map<uint64_t, Trial> _corners;
    std::map<uint64_t, Trial> _walls;
};

}  // namespace game
