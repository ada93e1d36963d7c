/*
 * Drives the ball manager through spawning, removal, multiplication at gates, the limits on live
 * balls and the pay for scoring, in a physics world stepped by hand. A typical test spawns balls,
 * passes one to MultiplayBall with a scripted gate that records the calls it gets, and then steps
 * time. The crossing ball is relaunched inside that call, while the new balls come out of a
 * routine 0.15 s apart, so counts depend on how far the test has stepped. A plain step is 0.01 s:
 * Step(20) covers the first delay, Step(40) both delays of an x3. The budget is also checked by
 * comparing whole simulation runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/fx/NumberPopup.h"
#include "engine/render/ParticleSystem.h"
#include "game/BallWorld.h"
#include "game/core/UpgradeableValue.h"
#include "kit/modules/wallet/Wallet.h"

namespace {

using balltest::BallWorld;
using balltest::ScriptedGate;
using engine::Vector3;
using game::Ball;

// Gravity is off so that balls left alone keep the position and velocity a test gave them, which
// lets the checks compare vectors exactly.
struct BallManagerTest : BallWorld {
    BallManagerTest() { gravity = false; }
    ScriptedGate* AddScriptedGate() { return engine.CreateObject("Gate")->AddComponent<ScriptedGate>(); }
};

// Covers the difference between a ball object, which is reused, and its identifier, which is not.
// Anything that remembers a ball across its removal can tell the two lives apart only by the
// identifier.
TEST_F(BallManagerTest, SpawnedBallsGetFreshIdentifiersInOrderEvenFromReusedObjects) {
    std::vector<Ball*> balls;
    for (int i = 0; i < 3; ++i) balls.push_back(Spawn({float(i), 0, 0}));
    EXPECT_EQ(balls[0]->BallID(), 0);
    EXPECT_EQ(balls[2]->BallID(), 2);
    EXPECT_EQ(manager->AllBalls(), balls);
    EXPECT_EQ(balls[1]->GetBallManager(), manager);

    // Taking out the middle ball shows that the list closes up in order and that the returning
    // object joins at the end: identifiers 0, 2, 3, with still only three objects built.
    manager->DestroyBall(balls[1]);
    Ball* again = Spawn({5, 0, 0});
    EXPECT_EQ(again, balls[1]) << "the pool gives the object back";
    EXPECT_EQ(again->BallID(), 3) << "identifiers never repeat";
    EXPECT_EQ(manager->AllBalls(), (std::vector<Ball*>{balls[0], balls[2], again}));
    EXPECT_EQ(ballsBuilt, 3);
    EXPECT_EQ(again->transform().Position(), Vector3(5, 0, 0));
}

// Dirties a ball in several ways (velocity, a barred gate, a disabled collider), sends it through
// the pool and expects none of it to survive the next spawn.
TEST_F(BallManagerTest, SetupStartsAFreshLife) {
    ScriptedGate* gate = AddScriptedGate();
    Ball* source = Spawn({0, 0, 0});
    Ball* ball = Spawn({0, 0, 0}, {3, 1, 0});
    ball->OnMultiplay(*gate, *source, {1, 2, 0});
    ASSERT_TRUE(ball->IsBarredFrom(*gate));
    ball->col->SetEnabled(false);
    manager->DestroyBall(ball);
    Ball* next = Spawn({1, 1, 0});
    // Stops here if the pool hands out another object, because the checks below would then pass on
    // a ball that was never dirtied.
    ASSERT_EQ(next, ball);
    EXPECT_FALSE(next->IsBarredFrom(*gate));
    EXPECT_EQ(next->BarredCount(), 0u);
    EXPECT_EQ(next->GetVelocity(), Vector3(0.0f));
    EXPECT_TRUE(next->col->Enabled());
    EXPECT_EQ(next->GetGoal(), nullptr);
}

TEST_F(BallManagerTest, RemovalsAreSafeFromSeveralPlacesAndTheFeedbackPlaysWhereTheBallWas) {
    engine::GameObject* fx = engine.CreateObject("Die Particle");
    auto* particle = fx->AddComponent<engine::ParticleSystem>();
    manager->ballDieParticle = particle;
    Ball* a = Spawn({1, 2, 0});
    Ball* b = Spawn({-3, 4, 0});

    manager->DestroyBallWithFeedback(b);
    EXPECT_FALSE(b->gameObject().ActiveSelf());
    EXPECT_EQ(fx->transform().Position(), Vector3(-3, 4, 0));
    EXPECT_TRUE(particle->IsPlaying());
    EXPECT_EQ(manager->AllBalls(), std::vector<Ball*>{a});

    // Moves the effect to a place where no ball has been, so a second playing would show as a
    // changed position.
    fx->transform().SetPosition({9, 9, 9});
    manager->DestroyBallWithFeedback(b);  // already out: nothing, not even the effect
    manager->DestroyBall(b);
    manager->UnRegisterBall(b);
    // Null is accepted as well and leaves the list and the pool's count as they were.
    manager->DestroyBall(nullptr);
    EXPECT_EQ(fx->transform().Position(), Vector3(9, 9, 9));
    EXPECT_EQ(manager->AllBalls(), std::vector<Ball*>{a});
    EXPECT_EQ(manager->Pool().ActiveCount(), 1u);

    manager->DestroyBall(a);
    EXPECT_TRUE(manager->AllBalls().empty());
    EXPECT_EQ(manager->Pool().ActiveCount(), 0u);
}

// Follows one x3 crossing from the call to the last new ball: the relaunch at once, new balls at
// 0.15 s and 0.30 s, and which gates each ball is barred from afterwards.
TEST_F(BallManagerTest, AGateOfThreeMakesThreeBallsAFixedDelayApartAtOnePointAndVelocity) {
    ScriptedGate* gate = AddScriptedGate();
    Ball* source = Spawn({0, 0, 0});
    ScriptedGate* earlier = AddScriptedGate();
    // Barring the crossing ball from an earlier gate beforehand gives the new balls something to
    // inherit, which is checked at the end.
    source->OnMultiplay(*earlier, *source, {0, 0, 0});  // the crossing ball is already barred elsewhere
    Ball* crossing = Spawn({0.5f, 2, 0}, {1, -1, 0});
    crossing->OnMultiplay(*earlier, *source, {1, -1, 0});

    const double start = Now();
    std::vector<double> released;
    manager->MultiplayBall(*crossing, *gate);
    EXPECT_EQ(gate->calls,
              (std::vector<std::string>{"StartMultiply", "GetSpawnPoint", "GetVelocity", "OnMultiplay"}))
        << "the crossing ball leaves at once";
    EXPECT_EQ(crossing->transform().Position(), gate->spawnPoint);
    EXPECT_EQ(crossing->GetVelocity(), gate->velocity);
    // Counted after the call, so it holds the source and the crossing ball; any rise above two is
    // a new ball.
    size_t seen = InPlay();
    // The condition doubles as a probe that looks at the newest ball as soon as the count rises.
    // Stopping when no multiplication is active ends the wait once the routine is done, not after
    // a guessed time.
    StepUntil(
        [&] {
            if (InPlay() > seen) {
                released.push_back(Now() - start);
                seen = InPlay();
                // Seen in the frame it came out, before physics moved it.
                Ball* n = manager->AllBalls().back();
                EXPECT_EQ(n->transform().Position(), gate->spawnPoint);
                EXPECT_EQ(n->GetVelocity(), gate->velocity);
            }
            return manager->ActiveMultiplications() == 0;
        },
        1.0f, 0.005f);
    ASSERT_EQ(released.size(), 2u);
    // The tolerance is a little more than the 0.005 s step, since a release can only be seen at
    // the end of a step.
    EXPECT_NEAR(released[0], 0.15, 0.006);
    EXPECT_NEAR(released[1], 0.30, 0.006);
    // Once for the crossing ball and once for each of the two new ones.
    EXPECT_EQ(std::count(gate->calls.begin(), gate->calls.end(), "OnMultiplay"), 3);
    EXPECT_EQ(std::count(gate->calls.begin(), gate->calls.end(), "GetSpawnPoint"), 1)
        << "asked once per crossing";

    const auto& all = manager->AllBalls();
    // Starts at 2 because the list is in order of registration: the source and the crossing ball
    // come first.
    for (size_t i = 2; i < all.size(); ++i) {
        Ball* n = all[i];
        EXPECT_TRUE(n->IsBarredFrom(*gate)) << "a new ball does not multiply on its gate";
        EXPECT_TRUE(n->IsBarredFrom(*earlier)) << "nor where its source could not";
    }
    EXPECT_FALSE(crossing->IsBarredFrom(*gate)) << "the crossing ball itself may multiply here again";
}

// The amount counts the crossing ball itself, so an amount of 1 makes no new ball. It is also read
// again during the routine, so a gate changed halfway takes effect on the balls still to come.
TEST_F(BallManagerTest, AmountIsReadBeforeEachNewBallAndOneMeansARelaunchOnly) {
    ScriptedGate* gate = AddScriptedGate();
    gate->amount = 1;
    gate->adjust = false;
    Ball* ball = Spawn({0, 3, 0}, {2, -3, 0});
    manager->MultiplayBall(*ball, *gate);
    EXPECT_EQ(ball->transform().Position(), gate->spawnPoint);
    EXPECT_EQ(ball->GetVelocity(), Vector3(2, -3, 0)) << "without adjusting, the ball keeps its velocity";
    EXPECT_EQ(std::count(gate->calls.begin(), gate->calls.end(), "GetVelocity"), 0);
    Step(40);
    EXPECT_EQ(InPlay(), 1u);

    gate->amount = 5;
    manager->MultiplayBall(*ball, *gate);
    Step(20);  // 0.2 s: one new ball out
    EXPECT_EQ(InPlay(), 2u);
    // The crossing ball and the one already released make two, so the new amount is reached and
    // nothing more is due. At 5, further balls would have come at 0.30, 0.45 and 0.60 s, all
    // within the steps below.
    gate->amount = 2;  // lowered during the routine: it ends now
    Step(60);
    EXPECT_EQ(InPlay(), 2u);
    EXPECT_EQ(manager->ActiveMultiplications(), 0);
}

// A running multiplication does not depend on its crossing ball staying in play, but it does end
// when all balls are despawned. Several can run at once, each on its own clock.
TEST_F(BallManagerTest, RoutinesOutliveTheirBallEndWithDespawnAllAndInterleave) {
    ScriptedGate* gate = AddScriptedGate();
    gate->amount = 4;
    Ball* ball = Spawn({0, 3, 0});
    manager->MultiplayBall(*ball, *gate);
    manager->DestroyBall(ball);  // a shredder took it
    // The only ball has just been destroyed, so the count starts from zero and the first new ball
    // already registers as a rise.
    size_t seen = 0;
    StepUntil(
        [&] {
            if (InPlay() > seen) {
                seen = InPlay();
                Ball* n = manager->AllBalls().back();
                EXPECT_EQ(n->transform().Position(), gate->spawnPoint);
                EXPECT_EQ(n->GetVelocity(), gate->velocity);
            }
            return manager->ActiveMultiplications() == 0;
        },
        1.0f);
    ASSERT_EQ(InPlay(), 3u) << "the remaining new balls still come out";

    // Two crossings 0.05 s apart: their new balls alternate.
    manager->DespawnAllBalls();
    gate->amount = 3;
    Ball* first = Spawn({-1, 0, 0});
    manager->MultiplayBall(*first, *gate);
    // 0.05 s, a third of the delay. The first crossing's balls are due at 0.15 and 0.30 s, the
    // second's at 0.20 and 0.35 s, and the 40 steps that follow reach 0.45 s, past them all.
    Step(5);
    Ball* second = Spawn({1, 0, 0});
    manager->MultiplayBall(*second, *gate);
    Step(40);
    ASSERT_EQ(InPlay(), 6u);
    // Registration order: first, second, then new balls of first, second, first, second.
    const auto& all = manager->AllBalls();
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], second);
    for (size_t i = 2; i < 6; ++i) EXPECT_LT(all[i - 1]->BallID(), all[i]->BallID());

    // Despawning everything during a routine: nothing more comes out of it.
    manager->DespawnAllBalls();
    Ball* third = Spawn({0, 0, 0});
    manager->MultiplayBall(*third, *gate);
    // Stops at 0.05 s, before the first new ball is due, so the routine is still waiting when
    // everything is despawned. The 60 steps after that run well past both of its release times.
    Step(5);
    manager->DespawnAllBalls();
    Step(60);
    EXPECT_EQ(InPlay(), 0u);
    EXPECT_EQ(manager->ActiveMultiplications(), 0);
    EXPECT_EQ(manager->Pool().ActiveCount(), 0u);
}

// The pool can return a ball's object while a routine started by its former life is still waiting.
// The new ball must take its barred gates and spin from the crossing, not from whatever the object
// has become since.
TEST_F(BallManagerTest, ARoutineWhoseBallCameBackFromThePoolTakesNothingFromItsNewLife) {
    ScriptedGate* gate = AddScriptedGate();
    gate->amount = 2;
    ScriptedGate* other = AddScriptedGate();
    Ball* ball = Spawn({0, 3, 0});
    manager->MultiplayBall(*ball, *gate);
    manager->DestroyBall(ball);
    // The same object, in play again as another ball: barred from another gate, and spinning.
    Ball* reborn = Spawn({4, 0, 0});
    ASSERT_EQ(reborn, ball);
    // The ball spawned in the argument stays in play, so the count below is three: the reborn
    // ball, this one and the single new ball of the x2.
    reborn->OnMultiplay(*other, *Spawn({6, 0, 0}), {0, 0, 0});
    reborn->rb->SetAngularVelocity({0, 0, 5});
    Step(20);
    ASSERT_EQ(InPlay(), 3u);
    Ball* made = manager->AllBalls().back();
    EXPECT_TRUE(made->IsBarredFrom(*gate));
    EXPECT_FALSE(made->IsBarredFrom(*other)) << "the new life's gates are not the crossing ball's";
    EXPECT_EQ(made->rb->AngularVelocity(), Vector3(0.0f)) << "nor its spin";
}

// The delay runs on scaled time: a hundred steps at scale zero release nothing, and the routine
// carries on once the scale is back, with both new balls out within 0.4 s.
TEST_F(BallManagerTest, TimeScaleZeroHoldsTheMultiplication) {
    ScriptedGate* gate = AddScriptedGate();
    manager->MultiplayBall(*Spawn({0, 0, 0}), *gate);
    engine.time().SetTimeScale(0.0f);
    Step(100);
    EXPECT_EQ(InPlay(), 1u);
    engine.time().SetTimeScale(1.0f);
    Step(40);
    EXPECT_EQ(InPlay(), 3u);
}

// When the budget leaves no room, a new ball's worth is added to a ball already in play, so the
// total value is the same as if every ball had been made. The steps build on each other, each
// starting with the balls and values the last one left.
TEST_F(BallManagerTest, AtTheBudgetANewBallBecomesValueOnABallInPlay) {
    manager->ballBudget = 3;
    ScriptedGate* gate = AddScriptedGate();
    gate->amount = 5;
    Ball* other = Spawn({-2, 0, 0});
    Ball* crossing = Spawn({0, 2, 0});
    auto runOut = [&] { StepUntil([&] { return manager->ActiveMultiplications() == 0; }, 2.0f); };

    // One slot left: one new ball, the other three go onto the crossing ball.
    manager->MultiplayBall(*crossing, *gate);
    runOut();
    ASSERT_EQ(InPlay(), 3u);
    Ball* made = manager->AllBalls().back();
    EXPECT_EQ(crossing->Value(), 4);
    EXPECT_EQ(made->Value(), 1);
    EXPECT_EQ(std::count(gate->calls.begin(), gate->calls.end(), "OnMultiplay"), 5)
        << "the gate plays its feedback for every ball, made or folded";
    EXPECT_EQ(manager->ValueSpawned(), 2 + 4);
    EXPECT_GT(crossing->body->transform().LocalScale().x, 1.0f) << "drawn bigger";

    // A ball of value 4 through an x3: each ball out of it stands for 4, made or folded.
    manager->DestroyBall(other);
    gate->amount = 3;
    manager->MultiplayBall(*crossing, *gate);
    runOut();
    EXPECT_EQ(manager->AllBalls().back()->Value(), 4);
    EXPECT_EQ(crossing->Value(), 8);
    EXPECT_EQ(manager->ValueSpawned(), 2 + 4 + 8);

    // The crossing ball gone (scored): what it would have carried goes onto the newest ball.
    manager->DestroyBall(made);
    gate->amount = 4;
    manager->MultiplayBall(*crossing, *gate);
    manager->DestroyBall(crossing);
    runOut();
    ASSERT_EQ(InPlay(), 3u);
    Ball* newest = manager->AllBalls().back();
    EXPECT_EQ(newest->Value(), 16) << "two made with 8, then 8 more folded onto the newest";
    EXPECT_EQ(manager->PeakLiveBalls(), 3u);
    EXPECT_EQ(manager->PeakBallValue(), 16);

    // A spawner's ball at the budget: none comes out, the newest stands for one more.
    EXPECT_EQ(manager->SpawnBall({0, 0, 0}, engine::IdentityRotation()), nullptr);
    EXPECT_EQ(newest->Value(), 17);
    EXPECT_EQ(InPlay(), 3u);

    // A new life starts at value 1, drawn at its own size.
    manager->DestroyBall(newest);
    Ball* again = Spawn({0, 0, 0});
    ASSERT_EQ(again, newest);
    EXPECT_EQ(again->Value(), 1);
    EXPECT_EQ(again->body->transform().LocalScale(), Vector3(1.0f));
}

// A second limit, separate from the budget, caps how many new balls gates may make in a single
// frame. The surplus folds into value at once instead of waiting for a later frame.
TEST_F(BallManagerTest, PastTheFrameLimitAGatesNewBallsBecomeValueAndTheNextFrameMakesBallsAgain) {
    manager->newBallsPerFrame = 2;
    ScriptedGate* gate = AddScriptedGate();
    gate->amount = 2;
    // Five crossings at once: their new balls all come due in the same frame.
    std::vector<Ball*> crossing;
    for (int i = 0; i < 5; ++i) crossing.push_back(Spawn({static_cast<float>(i), 2, 0}));
    for (Ball* b : crossing) manager->MultiplayBall(*b, *gate);
    size_t before = InPlay();
    StepUntil([&] { return InPlay() > before; }, 1.0f, 0.005f);
    EXPECT_EQ(InPlay(), before + 2) << "two made in the frame the five came due";
    int folded = 0;
    // A ball starts at value 1, so anything above that was folded onto it.
    for (Ball* b : crossing) folded += b->Value() - 1;
    EXPECT_EQ(folded, 3) << "the other three stand on their crossing balls";
    EXPECT_EQ(manager->ValueSpawned(), 5 + 5) << "every ball counted once, made or folded";

    // The limit is per frame: the next frame's crossings make balls again.
    for (int i = 0; i < 2; ++i) manager->MultiplayBall(*crossing[i], *gate);
    before = InPlay();
    StepUntil([&] { return manager->ActiveMultiplications() == 0; }, 1.0f, 0.005f);
    EXPECT_EQ(InPlay(), before + 2);
}

// Building ball objects ahead means none has to be built during play. The larger of budget and
// prewarm decides how many, here 40 rather than 10.
TEST_F(BallManagerTest, TheBudgetsBallsAreBuiltAsTheSceneStartsAndPlayBuildsNone) {
    manager->ballBudget = 40;
    manager->ballPoolPrewarm = 10;
    // Nothing is built ahead until the scene starts, which happens in this first step, so both
    // settings have to be in place before it.
    Step();
    EXPECT_EQ(ballsBuilt, 40) << "the budget, not the smaller prewarm";
    EXPECT_EQ(manager->Pool().InactiveCount(), 40u);
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(Spawn({0.4f * static_cast<float>(i % 10), 0.4f * (i / 10.0f), 0}), nullptr);
    EXPECT_EQ(manager->SpawnBall({0, 0, 0}, engine::IdentityRotation()), nullptr) << "at the budget";
    EXPECT_EQ(ballsBuilt, 40) << "play built none";
}

// With a time budget per frame the building is spread over several frames, and a ball spawned in
// the meantime must count as one of the 40 rather than add a 41st.
TEST_F(BallManagerTest, WithAFrameBudgetTheBudgetsBallsComeAFewAFrameAndABallAskedForMeanwhileIsOneOfThem) {
    manager->ballBudget = 40;
    // A budget no step fits in: the start builds one ball and then a few a frame.
    engine.SetFrameBudget(1e-9);
    // A frame that runs out of time is suspended and continued by the next call to Step, so one
    // whole frame can take several calls.
    auto wholeFrame = [&] {
        do engine.Step(kStep);
        while (engine.FrameSuspended());
    };
    wholeFrame();
    EXPECT_GE(ballsBuilt, 1);
    EXPECT_LT(ballsBuilt, 40) << "not all in the first frame";
    ASSERT_NE(Spawn({0, 0, 0}), nullptr) << "a ball asked for before the pool is full";
    int frames = 1;
    // The limit of 100 frames only keeps the loop from running forever if the pool never fills;
    // the real expectation, under 20, follows it.
    while (ballsBuilt < 40 && frames < 100) {
        wholeFrame();
        ++frames;
    }
    EXPECT_LT(frames, 20);
    // One more frame after the pool is full, to show that the building has stopped at 40.
    wholeFrame();
    EXPECT_EQ(ballsBuilt, 40) << "the ball in play counts towards the budget's balls";
    EXPECT_EQ(manager->Pool().InactiveCount() + manager->Pool().ActiveCount(), 40u);
}

// A column of three x3 gates over a goal that takes balls away, run from the same start with a budget.
struct BudgetColumn : BallWorld {
    struct BallState {
        int32_t id, value;
        Vector3 position;
        // Compares positions exactly, with no tolerance, so two runs are equal only if their
        // simulations agree to the last bit.
        bool operator==(const BallState&) const = default;
    };
    // Runs the whole simulation in the constructor, so a finished object is simply a result to
    // compare. Everything but the budget must stay the same between runs, including the order in
    // which objects are created.
    explicit BudgetColumn(int32_t budget) {
        manager->ballBudget = budget;
        // The same pool in every run (a budget builds its balls ahead, and the order bodies join
        // the world in shows in the simulation's last bits).
        manager->ballPoolPrewarm = 100;
        // The walls' inner faces are at x = -1.7 and 1.7, which is as wide as the 3.4 gates, so
        // balls cannot fall past a gate at its side.
        AddBox("Left", {-1.8f, -2.0f, 0.0f}, {0.2f, 12.0f, 1.0f});
        AddBox("Right", {1.8f, -2.0f, 0.0f}, {0.2f, 12.0f, 1.0f});
        for (int i = 0; i < 3; ++i) AddFixedGate({0.0f, 2.0f - 2.5f * i, 0.0f}, 3, {3.4f, 0.3f, 1.0f});
        AddGoal({0.0f, -7.0f, 0.0f}, 1000, game::Goal::GoalType::DestroyBallImmediate, 3.6f);
        for (int i = 0; i < 3; ++i) Spawn({-0.6f + 0.6f * i, 4.0f, 0.0f});
        Step(130);
        // The peak can be higher than the number of balls left at the end, because the goal
        // removes balls during the run.
        peak = manager->PeakLiveBalls();  // counted as balls come, within frames too
        for (Ball* b : manager->AllBalls())
            state.push_back({b->BallID(), b->Value(), b->transform().Position()});
    }
    // The world is a gtest fixture, whose test body is abstract; this empty one allows it to be
    // created as an ordinary object.
    void TestBody() override {}
    size_t peak = 0;
    std::vector<BallState> state;
};

// Takes the peak of a run without a budget (0) and uses it to set the others: a budget equal to
// the peak never has to refuse a ball, while one five below it must fold some into value.
TEST(BallBudgetTest, UnderTheBudgetMultiplicationIsExactlyAsWithout) {
    const BudgetColumn free(0);
    // Three balls make only nine after one gate, so a peak above 12 shows that multiplication went
    // on beyond that.
    ASSERT_GT(free.peak, 12u) << "the gates multiplied";
    ASSERT_FALSE(free.state.empty());
    const BudgetColumn roomy(static_cast<int32_t>(free.peak));
    EXPECT_EQ(roomy.state, free.state) << "a budget the stream never reaches changes nothing";

    const BudgetColumn tight(static_cast<int32_t>(free.peak) - 5);
    EXPECT_LE(tight.peak, free.peak - 5);
    EXPECT_NE(tight.state, free.state);
    EXPECT_TRUE(std::any_of(tight.state.begin(), tight.state.end(), [](auto& s) { return s.value > 1; }))
        << "at the budget, balls carry values";
}

// The pay is a fixed 2 plus the upgradeable value, which is 2 at level 1 and 2.5 at level 2. Two
// hits with an upgrade between them pay 4 and then 4.5, 8.5 in all.
TEST_F(BallManagerTest, AScoringBallPaysTheFixedAndTheUpgradeableAmountAndShowsIt) {
    kit::Wallet wallet;
    wallet.startAmount = 0;
    wallet.ResetWallet();
    game::UpgradeableValue extra;
    extra.startValue = 2.0f;
    extra.addValuePerLevel = 0.5f;
    extra.Setup("Test");
    engine::GameObject* popupTemplate = engine.CreateObject("Damage Number");
    auto* popup = popupTemplate->AddComponent<engine::NumberPopup>();
    popupTemplate->SetActive(false);
    manager->moneyWallet = &wallet;
    manager->moneyUpgradeableValue = &extra;
    manager->damageNumber = popup;

    auto shown = [&] {
        std::vector<std::string> texts;
        for (auto* t : engine.FindObjectsOfType<engine::WorldText>()) texts.push_back(t->text);
        return texts;
    };
    Ball* ball = Spawn({1, -2, 0});
    // The goal may be null: the payment and its number need only the ball.
    manager->OnBallDamagedGoal(*ball, nullptr);
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 4.0f) << "2 fixed + 2 extra at level 1";
    EXPECT_EQ(shown(), std::vector<std::string>{"+4"});

    ASSERT_TRUE(extra.TryUpgrade());  // 2.5
    manager->OnBallDamagedGoal(*ball, nullptr);
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 8.5f);
    auto texts = shown();
    // Searches for the new text instead of comparing the whole list, since the first hit's number
    // may still be on show.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "+4.5"), texts.end());
}

}  // namespace
