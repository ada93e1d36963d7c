#pragma once
// A stream of balls through gates into goals, shared by the ball benchmark and the allocation test.
//
// The course is `lanes` copies, side by side, of the Sandbox's column: between two walls a fixed x2
// gate, a flexible gate from the game's template at its start length (x4) and a goal of the kind that
// removes balls as they score, with a shredder below. The game's own ball template is used. Each frame
// (one fixed step of 1/60 s) a feeder drops new balls at the top of the lanes, up to a per-frame limit,
// while fewer than the wanted number are in play, so the number of live balls settles near it; the
// ball manager's budget is that number, so the gates never take the stream past it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace game {
class BallManager;
class Goal;
}  // namespace game

namespace scenarios {

class BallStreamScenario {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    /// A course of `lanes` lanes kept at about `liveBalls` balls.
    BallStreamScenario(int liveBalls, int lanes);
    ~BallStreamScenario();

    /// Feeds, then runs one engine frame of one fixed step.
    void Step();

    engine::Engine& engine() { return *_engine; }
    game::BallManager& Balls() const { return *_balls; }
    /// Balls in play now.
    size_t Live() const;
    /// Balls taken from the pool so far (fed and multiplied).
    int64_t Spawned() const;
    /// Balls that scored in the goals so far.
    int64_t Scored() const;
    /// Real seconds spent in Bullet's own step so far.
    double SimulationSeconds() const;
    /// A hash of the state a replay must reproduce: every live ball's position and velocity in the ball
    /// manager's order, the balls spawned and each goal's health and balls received.
    uint64_t StateHash() const;

private:
    void Build(int lanes);

    std::unique_ptr<engine::Engine> _engine;
    game::BallManager* _balls = nullptr;
    std::vector<game::Goal*> _goals;
    std::vector<float> _laneCenters;
    int _target = 0;
    int _feedPerFrame = 0;
    size_t _nextLane = 0;
};

}  // namespace scenarios
