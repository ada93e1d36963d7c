// The shared ball-drop scene replayed a fixed number of steps reaches the same state every time.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "support/BallDropScenario.h"

namespace {

using scenarios::BallDropScenario;

// The state hash after BallDropScenario::kSteps steps, with Bullet 3.24. Bullet comes from the system's
// shared library and our physics code is plain IEEE arithmetic on SSE2 (no fast-math, no FMA
// contraction), so the release build and the sanitizer build (-O0) reach the same bits, and the floats
// are hashed as they are. A change to stepping, contact reporting or material combining changes it:
// check that the new behaviour is wanted, then pin the new value.
constexpr uint64_t kPinnedHash = 0x30a003f0ef427f14ull;

std::string Hex(uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

uint64_t Replay(BallDropScenario& s) {
    while (s.StepCount() < BallDropScenario::kSteps) s.Step();
    return s.StateHash();
}

TEST(PhysicsDeterminismTest, BallDropReplaysToThePinnedState) {
    BallDropScenario s;
    uint64_t hash = Replay(s);
    // The scene does what it is meant to: every ball crosses the band, many roll down into the goal.
    EXPECT_GE(s.BandEnters(), BallDropScenario::kBallCount);
    EXPECT_GT(s.GoalEnters(), BallDropScenario::kBallCount / 4);
    EXPECT_GT(s.RampHits(), BallDropScenario::kBallCount / 4);
    EXPECT_EQ(Hex(hash), Hex(kPinnedHash)) << "the replayed state changed; its new hash is " << Hex(hash);
}

TEST(PhysicsDeterminismTest, TwoWorldsSteppedInTurnReachTheSameState) {
    // Two worlds alive and stepped alternately share nothing that changes their outcome.
    auto a = std::make_unique<BallDropScenario>();
    auto b = std::make_unique<BallDropScenario>();
    uint64_t early = 0;
    while (a->StepCount() < BallDropScenario::kSteps) {
        a->Step();
        b->Step();
        if (a->StepCount() == 60) {
            early = a->StateHash();
            EXPECT_EQ(Hex(early), Hex(b->StateHash())) << "after 60 steps";
        }
    }
    EXPECT_NE(early, a->StateHash()) << "the state moves on";
    EXPECT_EQ(Hex(a->StateHash()), Hex(b->StateHash()));
}

}  // namespace
