#pragma once
// A replayable physics scene shared by the determinism test and the physics benchmark.
//
// A few hundred balls (radius 0.15, on the plane z = 0) start in a staggered grid, fall through a wide
// trigger band, bounce off two small boxes onto a tilted ramp, roll down it through a trigger at its
// foot and pile up on the floor between two walls. Each step is one engine frame of exactly one fixed
// step, so the same binary always reaches the same state after the same number of steps.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace scenarios {

class EnterCounter;

class BallDropScenario {
public:
    static constexpr int kBallCount = 300;
    /// The replay length the test pins and the benchmark times: 5 s of game time.
    static constexpr int kSteps = 300;
    static constexpr float kStep = 1.0f / 60.0f;

    explicit BallDropScenario(int ballCount = kBallCount);

    /// Runs one engine frame of one fixed step.
    void Step();
    /// Frames run since the scene was built.
    int StepCount() const { return _steps; }

    /// FNV-1a hash of every ball's position, velocity and angular velocity (the bits of each float, balls
    /// in the order they were made), then of the enter counts below.
    uint64_t StateHash() const;

    /// Trigger enters reported on the band the balls fall through first.
    int BandEnters() const;
    /// Trigger enters reported on the trigger at the foot of the ramp.
    int GoalEnters() const;
    /// Collision enters reported on the ramp.
    int RampHits() const;

    engine::Engine& engine() { return _engine; }
    const std::vector<engine::GameObject*>& Balls() const { return _balls; }

private:
    engine::Engine _engine;
    std::vector<engine::GameObject*> _balls;
    EnterCounter* _band = nullptr;
    EnterCounter* _goal = nullptr;
    EnterCounter* _ramp = nullptr;
    int _steps = 0;
};

}  // namespace scenarios
