/*
 * Checks how a goal counts, pays for, holds and releases balls, and how its surface follows its
 * health. Most tests call the goal's collision handlers directly, which fixes the order of
 * landings; the others let balls fall through real physics. A counted ball lowers the health by
 * one and pays 2 into the fixture's wallet, so health, text, sag and money can be checked against
 * one another. AddGoal is followed by a Step before balls score, which lets the goal draw its
 * starting state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/geometry/Mesh.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SlabCollider.h"
#include "game/BallWorld.h"
#include "game/ballsystem/BallDestroyer.h"
#include "game/ballsystem/Shredder.h"
#include "kit/modules/wallet/Wallet.h"

namespace {

using balltest::BallWorld;
using engine::Vector3;
using game::Ball;
using game::Goal;
using GoalType = game::Goal::GoalType;

// The wallet starts at zero, so its amount divided by 2 is the number of balls paid for.
struct GoalTest : BallWorld {
    GoalTest() {
        wallet.startAmount = 0;
        wallet.ResetWallet();
        manager->moneyWallet = &wallet;
    }
    /// What the goal's collider is told when `ball` lands on it.
    void Hit(Goal& goal, Ball& ball) {
        // Built by hand, so a landing happens at once and without a physics step. The ball need
        // not be anywhere near the goal.
        engine::Collision c;
        c.gameObject = &ball.gameObject();
        c.collider = ball.col;
        goal.OnCollision(c);
    }
    // Point 1 is the middle of the three path points, the one that sags. Local space keeps the
    // goal's own position out of the value.
    float MiddleY(Goal& goal) { return goal.splinePath->GetPointPosition(1, engine::SplineSpace::Local).y; }
    kit::Wallet wallet;
};

TEST_F(GoalTest, CountsEachBallOnceShowsReceivedOverNeededAndSagsAsItFills) {
    Goal* goal = AddGoal({0, 0, 0}, 100, GoalType::HoldBalls);
    goal->maxOnTop = 1000;
    std::vector<int> healths;
    // The listener must be added before the first Step, or it would miss the initial 100 and the
    // count of 38 below would be one short.
    goal->OnHealthChanged.Add([&](int h) { healths.push_back(h); });
    Step();
    EXPECT_EQ(goal->CurrentHealth(), 100);
    EXPECT_EQ(goal->healthText->text, "0/100");
    EXPECT_FLOAT_EQ(MiddleY(*goal), 0.0f) << "no sag when empty";
    EXPECT_EQ(healths, std::vector<int>{100}) << "the full health is drawn before the first frame";

    std::vector<Ball*> balls;
    // The balls share one spot, but no step runs after this, so physics adds no contacts of its
    // own and just the Hit calls count.
    for (int i = 0; i < 37; ++i) balls.push_back(Spawn({0, 5, 0}));
    for (Ball* b : balls) Hit(*goal, *b);
    for (int bounce = 0; bounce < 3; ++bounce) Hit(*goal, *balls[4]);  // the same ball bouncing
    EXPECT_EQ(goal->CurrentHealth(), 63);
    EXPECT_EQ(goal->healthText->text, "37/100");
    // 37 of 100 received gives 0.37 of the full stretch. The fixed -0.74 on the next line also
    // pins stretchLength to -2.
    EXPECT_NEAR(MiddleY(*goal), 0.37f * goal->stretchLength, 1e-5f);
    EXPECT_NEAR(MiddleY(*goal), -0.74f, 1e-5f);
    EXPECT_EQ(goal->textContainer->transform().LocalPosition(), Vector3(0, MiddleY(*goal), 0));
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 37 * 2.0f) << "each scoring ball is paid once";
    // One call for the starting health and one for each of 37 balls; the three extra bounces add
    // none.
    EXPECT_EQ(healths.size(), 38u);
    EXPECT_EQ(balls[4]->GetGoal(), goal) << "held by the goal";

    // Something that is not a ball does nothing.
    engine::GameObject* rock = engine.CreateObject("Rock");
    engine::Collision c;
    c.gameObject = rock;
    goal->OnCollision(c);
    EXPECT_EQ(goal->CurrentHealth(), 63);
}

TEST_F(GoalTest, BallsScoringInOneFrameRebuildTheSurfaceOnceAndItLooksAndCollidesAsTheHealthSays) {
    Goal* goal = AddGoal({0, 0, 0}, 10, GoalType::HoldBalls);
    goal->maxOnTop = 100;
    Step();
    gravity = false;
    int rebuilds = 0;
    // Added after the first Step, so building the initial surface is not counted.
    goal->splinePath->OnRebuilt.Add([&] { ++rebuilds; });
    auto* collider = goal->splineMesh->GetComponent<engine::MeshCollider>();
    // Balls well to the side, so a ray down the goal's middle meets only the goal.
    std::vector<Ball*> balls;
    for (int i = 0; i < 5; ++i) balls.push_back(Spawn({10.0f + float(i), 5, 0}));
    for (Ball* b : balls) Hit(*goal, *b);
    // The rebuild waits for the frame to advance, which is what lets five changes of health share
    // one.
    Step();
    EXPECT_EQ(rebuilds, 1) << "five balls scored in the frame";
    const engine::Mesh& mesh = *goal->splineMesh->SharedMesh();
    EXPECT_EQ(collider->BuiltMeshVersion(), mesh.Version()) << "the collider has the latest surface";
    float lowest = 1e9f;
    for (const Vector3& v : mesh.vertices) lowest = std::min(lowest, v.y);
    // Five of 10 received puts the middle at half the stretch. The tube's underside lies one
    // radius below that and its top, which the ray meets, one radius above.
    EXPECT_NEAR(lowest, 0.5f * goal->stretchLength - goal->splineMesh->radius, 0.02f) << "half full";
    engine::RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 3, 0}, {0, -1, 0}, hit, 10.0f, engine::LayerMask::All(), false));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_NEAR(hit.point.y, 0.5f * goal->stretchLength + goal->splineMesh->radius, 0.02f);

    Step(3);
    EXPECT_EQ(rebuilds, 1) << "nothing scored since: no rebuild";
}

TEST_F(GoalTest, CompletesOnceAtZeroAndDestroyKindRemovesBallsAtOnce) {
    Goal* goal = AddGoal({0, 0, 0}, 3, GoalType::DestroyBallImmediate);
    int completed = 0;
    goal->OnCompleted.Add([&] { ++completed; });
    Step();
    for (int i = 0; i < 3; ++i) {
        Ball* b = Spawn({0, 5, 0});
        // The ball can still be read after the goal removes it, because removal deactivates it and
        // returns it to the pool.
        Hit(*goal, *b);
        EXPECT_FALSE(b->gameObject().ActiveSelf()) << "removed as soon as it scores";
        EXPECT_EQ(b->GetGoal(), nullptr);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(goal->IsAlive());
    EXPECT_FALSE(goal->gameObject().ActiveSelf()) << "a completed goal vanishes";
    EXPECT_EQ(goal->healthText->text, "3/3");
    EXPECT_EQ(InPlay(), 0u);
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 6.0f) << "the completing ball is paid for too";
    // The goal is already at zero and inactive; a further drop must not raise the event again.
    goal->SetCurrentHealth(-1);
    EXPECT_EQ(completed, 1) << "never completes twice";
}

TEST_F(GoalTest, AHealthBelowZeroCompletesAndShowsFull) {
    Goal* goal = AddGoal({0, 0, 0}, 100, GoalType::HoldBalls);
    Step();
    int completed = 0;
    goal->OnCompleted.Add([&] { ++completed; });
    // Health is clamped to 0, so the text shows 100 - 0 = 100 received and the sag stops at the
    // full stretchLength instead of 1.05 of it.
    goal->SetCurrentHealth(-5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(goal->CurrentHealth(), 0);
    EXPECT_EQ(goal->healthText->text, "100/100");
    EXPECT_NEAR(MiddleY(*goal), goal->stretchLength, 1e-5f);
    goal->SetCurrentHealth(500);
    EXPECT_EQ(goal->CurrentHealth(), 100) << "clamped to the maximum";
}

TEST_F(GoalTest, AHoldGoalRollsAwaySurplusBalls) {
    Goal* goal = AddGoal({0, 0, 0}, 100, GoalType::HoldBalls);
    goal->maxOnTop = 3;
    goal->overflowHeight = 100.0f;  // the weightless balls float well above the rim
    Step();
    gravity = false;
    std::vector<Ball*> b;
    for (int i = 0; i < 5; ++i) b.push_back(Spawn({float(i), 5, 0}));
    // Three held balls equal maxOnTop, which is still allowed; the surplus begins with the fourth.
    for (int i = 0; i < 3; ++i) Hit(*goal, *b[i]);
    Step(30);
    EXPECT_EQ(InPlay(), 5u) << "balls 1 to 3 stay";
    Hit(*goal, *b[3]);                  // lands on the goal itself: rolled away
    goal->BallCollision(*b[1], *b[4]);  // lands on held ball 2: that one rolls away, the newcomer stays
    EXPECT_FALSE(b[3]->col->Enabled());
    EXPECT_FALSE(b[1]->col->Enabled());
    EXPECT_TRUE(b[4]->col->Enabled());
    EXPECT_EQ(b[4]->GetGoal(), goal);
    Step(30);
    EXPECT_FALSE(b[3]->gameObject().ActiveSelf());
    EXPECT_FALSE(b[1]->gameObject().ActiveSelf());
    EXPECT_EQ(InPlay(), 3u);
    // All five were counted, 100 - 5 = 95, including the two rolled away: being removed does not
    // give health back.
    EXPECT_EQ(goal->CurrentHealth(), 95);
    goal->BallCollision(*b[0], *b[4]);  // already counted: nothing
    EXPECT_EQ(goal->CurrentHealth(), 95);
}

// With maxOnTop 2 and a health of 4, the third ball is counted but starts to roll away, and the
// fourth completes the goal while that ball is still sinking.
TEST_F(GoalTest, CompletingReleasesHeldBallsWhoseRollBackBegan) {
    Goal* goal = AddGoal({0, 0, 0}, 4, GoalType::HoldBalls);
    goal->maxOnTop = 2;
    goal->overflowHeight = 100.0f;  // the weightless balls float well above the rim
    Step();
    gravity = false;
    std::vector<Ball*> b;
    for (int i = 0; i < 4; ++i) b.push_back(Spawn({float(i), 5, 0}));
    Hit(*goal, *b[0]);
    Hit(*goal, *b[1]);
    Hit(*goal, *b[2]);  // past maxOnTop: rolling away
    // Long enough to sink past 0.1, the depth beyond which a killed roll-back puts the ball back
    // on the plane, but too short for it to be removed.
    Step(8);
    ASSERT_GT(b[2]->transform().Position().z, 0.1f);
    Hit(*goal, *b[3]);  // the fourth ball completes the goal
    EXPECT_FALSE(goal->IsAlive());
    EXPECT_TRUE(b[2]->col->Enabled()) << "solid again";
    EXPECT_EQ(b[2]->transform().Position().z, 0.0f) << "back on the play plane";
    Step(40);
    EXPECT_TRUE(b[2]->gameObject().ActiveSelf()) << "it falls on instead of disappearing";
    EXPECT_FALSE(b[3]->gameObject().ActiveSelf()) << "the completing ball was not among those released";

    // Released balls keep their goal: one touched afterwards still counts there, once.
    ASSERT_EQ(b[0]->GetGoal(), goal);
    const float paid = wallet.CurrentAmount();
    Ball* late = Spawn({9, 5, 0});
    // The late ball is paid for although the goal is complete: health stays clamped at 0 and the
    // text at 4/4, while the wallet gains 2.
    goal->BallCollision(*b[0], *late);
    EXPECT_EQ(goal->CurrentHealth(), 0);
    EXPECT_EQ(goal->healthText->text, "4/4");
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), paid + 2.0f);
    EXPECT_FALSE(b[0]->col->Enabled()) << "past maxOnTop the touched ball rolls away";
}

TEST_F(GoalTest, BallsFallingOnAGoalScoreThroughPhysics) {
    AddBox("Left Wall", {-1.6f, 0, 0}, {0.2f, 4, 1});
    AddBox("Right Wall", {1.6f, 0, 0}, {0.2f, 4, 1});
    Goal* goal = AddGoal({0, -1, 0}, 20, GoalType::HoldBalls);
    Step();
    // The balls start staggered in x from -0.9 to 0.85, inside the walls' inner faces at ±1.5, and
    // in height, so they land one after another. Some meet the goal and others a ball already
    // held; either way 20 - 8 = 12 is left.
    for (int i = 0; i < 8; ++i) Spawn({-0.9f + 0.25f * i, 1.5f + 0.4f * i, 0});
    Step(300);
    EXPECT_EQ(goal->CurrentHealth(), 12) << "every ball counted once, on the goal or on a held ball";
    for (Ball* b : manager->AllBalls()) EXPECT_GT(b->transform().Position().y, -2.5f) << "none fell through";
}

TEST_F(GoalTest, AFastBallDoesNotPassThroughTheGoal) {
    Goal* goal = AddGoal({0, -1, 0}, 20, GoalType::HoldBalls);
    Step();
    // 80 units a second: 0.8 per physics step, past the ball and the tube together between steps.
    Ball* ball = Spawn({0.3f, 2.0f, 0}, {0, -80, 0});
    Step(100);
    EXPECT_EQ(goal->CurrentHealth(), 19) << "it hit the goal and scored";
    EXPECT_GT(ball->transform().Position().y, -1.5f) << "and stayed on it";
}

TEST_F(GoalTest, APilePouredOnAHoldGoalRollsOffOverItsRimInsteadOfStandingAboveIt) {
    // A goal as the level's template makes it: ends 0.5 above the middle, a solid slab, between walls.
    AddBox("Left Wall", {-1.6f, 0, 0}, {0.2f, 12, 1});
    AddBox("Right Wall", {1.6f, 0, 0}, {0.2f, 12, 1});
    engine.BeginBuild();
    engine::GameObject* g = engine.CreateObject("Goal");
    g->transform().SetPosition({0, -3, 0});
    auto* goal = g->AddComponent<Goal>();
    goal->goalType = GoalType::HoldBalls;
    // Above the 540 balls this test spawns in all, so the goal cannot complete and its health is
    // not clamped at 0. The counts at the end depend on that.
    goal->maxHealth = 1000;
    goal->maxOnTop = 10000;  // only the rim clears the pile
    goal->stretchLength = -1.0f;
    engine::GameObject* shape = engine.CreateObject("Shape", &g->transform());
    auto* path = shape->AddComponent<engine::SplinePath>();
    path->splineType = engine::SplineType::CatmullRom;
    // Point 1 keeps its default position, which leaves the middle 0.5 below the two ends set here.
    path->points.resize(3);
    path->points[0].position = {-1.5f, 0.5f, 0};
    path->points[2].position = {1.5f, 0.5f, 0};
    auto* mesh = shape->AddComponent<engine::SplineMesh>();
    mesh->radius = 0.12f;
    auto* slab = shape->AddComponent<engine::SlabCollider>();
    slab->top = 0.12f;
    shape->AddComponent<game::GoalCollider>();
    goal->splinePath = path;
    goal->splineMesh = mesh;
    engine.EndBuild();
    Step();

    // A heap far taller than the goal holds: 240 balls in rows over its whole width.
    constexpr int kPoured = 240;
    // Nine balls a row, x from -1.3 to 1.3. Integer division gives the row, so ball 239 is in row
    // 26, at y = -1.5 + 0.34 * 26 = 7.34.
    for (int i = 0; i < kPoured; ++i) Spawn({-1.3f + 0.325f * float(i % 9), -1.5f + 0.34f * float(i / 9), 0});
    // The goal's height, -3, plus the 0.5 by which its ends are raised: -2.5.
    const float rim = -3.0f + 0.5f;
    const float ceiling = rim + goal->overflowHeight;
    // Balls with their collider off are already rolling away and no longer belong to the pile, so
    // they are left out.
    auto highest = [&] {
        float top = -1e9f;
        for (Ball* b : manager->AllBalls())
            if (b->col->Enabled()) top = std::max(top, b->transform().Position().y);
        return top;
    };
    // Where each ball was last seen on the play plane, to tell the balls that left over an end.
    std::map<int32_t, Vector3> lastSeen;
    int overAnEnd = 0;
    // Must run after each step: a ball that is sinking leaves the list once it is removed, and its
    // departure would be missed.
    auto watch = [&] {
        for (Ball* b : manager->AllBalls()) {
            auto seen = lastSeen.find(b->BallID());
            if (b->col->Enabled()) {
                lastSeen[b->BallID()] = b->transform().Position();
            } else if (seen != lastSeen.end()) {
                // The ends are at x = ±1.5, so a last position beyond ±1 counts as leaving over an
                // end. Erasing the entry keeps a ball from being counted again on the following
                // frames while it sinks.
                if (std::fabs(seen->second.x) > 1.0f) ++overAnEnd;
                lastSeen.erase(seen);
            }
        }
    };
    for (int frame = 0; frame < 800; ++frame) {
        Step();
        watch();
    }
    EXPECT_GT(overAnEnd, 20) << "the top of the pile slid off over the ends";
    EXPECT_LE(highest(), ceiling + 0.15f) << "after 8 s no ball stands above the rim";
    EXPECT_GT(highest(), rim) << "the goal is still full to its rim: only what stood above went";

    // A flood into the middle, 150 balls a second for 2 s, as gates just over the goal pour: the pile
    // never stands more than two balls over the slide's ceiling.
    float peak = -1e9f;
    for (int frame = 0; frame < 200; ++frame) {
        // Six balls on every fourth of 200 frames make 50 * 6 = 300, the number used in the final
        // count.
        if (frame % 4 == 0)
            for (int i = 0; i < 6; ++i) Spawn({-0.8f + 0.32f * float(i), rim + 1.0f, 0}, {0, -8, 0});
        Step();
        // Balls just poured in are measured too, starting at rim + 1, so raising their spawn
        // height could break the limit below without any tower.
        peak = std::max(peak, highest());
    }
    // 0.6 is the height of two balls; 0.15 is the same slack as in the check after the first pour.
    EXPECT_LE(peak, ceiling + 0.6f + 0.15f) << "a flood builds no tower";

    // Each ball counted once: those rolled off were counted before they went, none twice.
    const int counted = goal->maxHealth - goal->CurrentHealth();
    EXPECT_EQ(static_cast<size_t>(counted), goal->ReceivedCount());
    // Spawned minus still in play is the number removed. If it exceeded the number counted, some
    // ball would have gone without scoring.
    EXPECT_LE(kPoured + 300 - static_cast<int>(InPlay()), counted) << "only counted balls rolled away";
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 2.0f * counted);
}

TEST_F(GoalTest, ABallThatTouchedAnotherBeforeItWasHeldScoresOnceItIs) {
    Goal* goal = AddGoal({0, 0, 0}, 100, GoalType::HoldBalls);
    goal->overflowHeight = 100.0f;  // the weightless balls float well above the rim
    Step();
    gravity = false;
    Ball* a = Spawn({0.0f, 2.0f, 0});
    // 0.3 from the first ball, so the two touch from the start; the third, 1.0 away, is the
    // control.
    Ball* b = Spawn({0.3f, 2.0f, 0});
    Ball* apart = Spawn({1.0f, 2.0f, 0});
    Step(5);  // a and b touch while neither is held: that contact is heard and goes by
    ASSERT_EQ(goal->CurrentHealth(), 100);
    Hit(*goal, *a);
    EXPECT_EQ(goal->CurrentHealth(), 99);
    // No new contact begins here. The lasting one must be noticed now that one of the pair is
    // held.
    Step(2);
    EXPECT_EQ(b->GetGoal(), goal) << "it rests against a held ball: it has landed on the pile";
    EXPECT_EQ(goal->CurrentHealth(), 98);
    EXPECT_EQ(apart->GetGoal(), nullptr) << "a ball touching no held one is not taken";
    Step(10);
    EXPECT_EQ(goal->CurrentHealth(), 98) << "counted once";
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 4.0f);
}

// The destroyer is a solid box and the shredder a trigger, so a collision and an overlap are both
// covered. They span x from -2 to 2 and from 4 to 6, so each ball falls on just one of them.
TEST_F(GoalTest, DestroyersAndShreddersRemoveStrayBalls) {
    engine::GameObject* destroyer = AddBox("Destroyer", {0, -2, 0}, {4, 0.2f, 1});
    destroyer->AddComponent<game::BallDestroyer>();
    engine::GameObject* shredder = AddBox("Shredder", {5, -2, 0}, {2, 1, 1}, true);
    shredder->AddComponent<game::Shredder>();
    Step();
    Ball* a = Spawn({0, 0, 0});
    Ball* b = Spawn({5, 0, 0});
    Step(100);
    EXPECT_FALSE(a->gameObject().ActiveSelf());
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_EQ(InPlay(), 0u);
}

}  // namespace
