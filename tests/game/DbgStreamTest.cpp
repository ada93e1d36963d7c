/*
 * Prints histograms of ball positions after 360 scenario steps, asserting nothing.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include "support/BallStreamScenario.h"
#include "game/ballsystem/BallManager.h"
#include "game/ballsystem/Ball.h"
TEST(Dbg, Stream) {
    scenarios::BallStreamScenario s(500, 4);
    for (int i = 0; i < 360; ++i) s.Step();
    std::map<int,int> hist;
    // Doubling before the floor makes bins half a unit high: y = 1.3 gives key 2, printed as 1.0.
    for (auto* b : s.Balls().AllBalls()) hist[(int)std::floor(b->transform().Position().y*2)]++;
    for (auto& [k,v] : hist) printf("y %.1f: %d\n", k/2.0, v);
    std::map<int,int> hx;
    for (auto* b : s.Balls().AllBalls()) hx[(int)std::floor(b->transform().Position().x)]++;
    for (auto& [k,v] : hx) printf("x %d: %d\n", k, v);
    printf("spawned %ld scored %ld live %zu\n", (long)s.Spawned(), (long)s.Scored(), s.Live());
}
