// The whole game's ball stream (the game's ball and gate templates, the ball manager, gates, goals,
// Bullet) replayed frame by frame reaches the same state every time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "support/BallStreamScenario.h"

namespace {

using scenarios::BallStreamScenario;

// The state hash of 300 balls in 2 lanes after 600 frames (10 s), with Bullet 3.24. As with the physics
// drop, the arithmetic is plain IEEE on SSE2 with no contraction, so every build type and sanitizer
// reaches the same bits. The value depends on the game's own content (the ball and flexible gate
// templates), the seeded engine random numbers that place the fed balls and split them at the gates,
// and every step from the feed to the goals: a change to any of them moves it. Check that the new
// behaviour is wanted, then pin the new value.
constexpr uint64_t kPinnedHash = 0x48646c5d9de9dd71ull;
constexpr int kFrames = 600;

std::string Hex(uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(v));
    return text;
}

uint64_t Replay(BallStreamScenario& s) {
    for (int i = 0; i < kFrames; ++i) s.Step();
    return s.StateHash();
}

TEST(BallStreamDeterminismTest, TheStreamReplaysToThePinnedState) {
    auto s = std::make_unique<BallStreamScenario>(300, 2);
    const uint64_t hash = Replay(*s);
    // The stream does what it is meant to: balls are multiplied past what was fed, and score.
    EXPECT_GT(s->Spawned(), 600);
    EXPECT_GT(s->Scored(), 300);
    EXPECT_GT(s->Live(), 200u);
    EXPECT_EQ(Hex(hash), Hex(kPinnedHash)) << "the replayed stream changed";
    // A game started after another one ended keeps nothing of it (the managers' instances, the pools,
    // the random numbers): it replays to the same state.
    s.reset();
    BallStreamScenario again(300, 2);
    EXPECT_EQ(Hex(Replay(again)), Hex(hash));
}

}  // namespace
