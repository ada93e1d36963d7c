/*
 * Plays levels made of chunks to pin down how progress, chunk changes and the win fit together.
 * BuildLevel takes the goal health of each chunk, AddLevelManager sets the level up, and the first
 * Step after StartGame brings the progress to one. From there a hit lowers the current goal's
 * health and raises the progress, except the hit that completes the goal: it moves the level to
 * the next chunk, or wins, without counting. Further tests cover gate preparation, malformed
 * levels and the intro hint that ends when a gate handle moves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/NumberPopup.h"
#include "game/LevelWorld.h"
#include "game/core/LevelIntro.h"
#include "game/gatesystem/FlexibleGate.h"
#include "kit/modules/wallet/Wallet.h"

namespace {

using balltest::ChunkProbe;
using balltest::LevelWorld;
using engine::Vector3;
using game::Level;
using game::LevelChunk;

struct LevelTest : LevelWorld {
    /// Lowers a goal's health by one, as a scoring ball does.
    static void Score(game::Goal* goal) { goal->SetCurrentHealth(goal->CurrentHealth() - 1); }
    /// Drops a ball onto the middle of `goal` and waits until it has scored.
    void DropInto(game::Goal* goal) {
        // The health is read before the spawn so the wait has something to compare with. A failed
        // ASSERT here leaves only this helper; the calling test runs on to its own checks.
        const int32_t before = goal->CurrentHealth();
        Spawn(goal->transform().Position() + Vector3(0.0f, 1.0f, 0.0f));
        ASSERT_TRUE(StepUntil([&] { return goal->CurrentHealth() < before || !goal->IsAlive(); }, 2.0f));
    }
    kit::GameState State() const { return game->CurrentGameState().Value(); }
};

// The count runs one ahead of the balls: 1 from the goal's first draw plus 9 for nine balls gives
// 10 while the goal still needs one more. The tenth ball wins without counting, so the total stops
// at 10 and not 11.
TEST_F(LevelTest, OneChunkOfTenCountsFromOneToTenAndItsTenthBallWins) {
    Level* level = BuildLevel({10});
    AddLevelManager(level);
    ASSERT_TRUE(game->StartGame());
    EXPECT_EQ(level->MainAdjective(), 10);
    EXPECT_EQ(level->CurrentMainAdjective(), 0);
    Step();
    EXPECT_EQ(level->CurrentMainAdjective(), 1) << "the linked goal drawing its full health counts once";
    game::Goal* goal = level->chunks[0]->chunkGoal;
    for (int i = 0; i < 9; ++i) DropInto(goal);
    EXPECT_EQ(level->CurrentMainAdjective(), 10);
    EXPECT_EQ(State(), kit::GameState::InGame);
    DropInto(goal);
    EXPECT_FALSE(goal->IsAlive());
    EXPECT_EQ(level->CurrentMainAdjective(), 10) << "the completing ball does not count";
    EXPECT_EQ(State(), kit::GameState::Win);
    EXPECT_EQ(level->CurrentChunkIndex(), 0) << "the index stays on the last chunk";
}

TEST_F(LevelTest, ABallOfValueKScoresPaysAndCountsK) {
    Level* level = BuildLevel({10, 10});
    AddLevelManager(level);
    kit::Wallet wallet;
    wallet.startAmount = 0;
    wallet.ResetWallet();
    manager->moneyWallet = &wallet;
    engine::GameObject* popupTemplate = engine.CreateObject("Damage Number");
    manager->damageNumber = popupTemplate->AddComponent<engine::NumberPopup>();
    popupTemplate->SetActive(false);
    ASSERT_TRUE(game->StartGame());
    Step();
    ASSERT_EQ(level->CurrentMainAdjective(), 1);
    game::Goal* goal = level->chunks[0]->chunkGoal;

    // One ball standing for four: four off the goal, four on the progress, four balls' money.
    game::Ball* four = Spawn(goal->transform().Position() + Vector3(0.0f, 1.0f, 0.0f));
    // Set before the next step, so the ball is already worth four when it lands. Health goes 10 -
    // 4 = 6, the label shows the four scored rather than the six left, progress goes 1 + 4 = 5,
    // and at 2 a ball the wallet gets 8.
    four->SetValue(4);
    ASSERT_TRUE(StepUntil([&] { return goal->CurrentHealth() < 10; }, 2.0f));
    EXPECT_EQ(goal->CurrentHealth(), 6);
    EXPECT_EQ(goal->healthText->text, "4/10");
    EXPECT_EQ(level->CurrentMainAdjective(), 5);
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 4 * 2.0f);
    std::vector<std::string> shown;
    for (auto* t : engine.FindObjectsOfType<engine::WorldText>()) shown.push_back(t->text);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "+8"), shown.end());

    // A value above what the goal still needs completes it (the chunk moves on) and no more.
    game::Ball* many = Spawn(goal->transform().Position() + Vector3(0.0f, 1.0f, 0.0f));
    // The goal still needs 6, so health stops at 0 instead of going to -44. The payment is not cut
    // the same way: 4 + 50 = 54 balls are paid, 108 in all.
    many->SetValue(50);
    ASSERT_TRUE(StepUntil([&] { return !goal->IsAlive(); }, 2.0f));
    EXPECT_EQ(goal->CurrentHealth(), 0);
    EXPECT_EQ(level->CurrentChunk(), level->chunks[1]);
    EXPECT_EQ(level->CurrentMainAdjective(), 5) << "the completing ball counts no more than before";
    EXPECT_FLOAT_EQ(wallet.CurrentAmount(), 54 * 2.0f) << "but it is paid for every ball it stands for";
}

// The first draw and nine hits give 10 for the first chunk. The second goal's draw adds nothing
// more, so its nine counting hits give 19, and its tenth hit wins at 19 of 20.
TEST_F(LevelTest, TwoChunksOfTenEndAtNineteenOfTwentyWhenTheWinIsAsked) {
    Level* level = BuildLevel({10, 10});
    AddLevelManager(level);
    game->StartGame();
    std::vector<int32_t> seen;
    // Subscribed before the first Step, or the opening change to 1 would be missed.
    level->OnMainAdjectiveChanged.Add([&](int32_t v) { seen.push_back(v); });
    Step();
    for (int i = 0; i < 10; ++i) Score(level->chunks[0]->chunkGoal);
    EXPECT_EQ(level->CurrentMainAdjective(), 10);
    EXPECT_EQ(level->CurrentChunk(), level->chunks[1]);
    // A ratio of -1 cannot occur in play, so a win that never came would show. The ratio is read
    // inside the handler to pin down what listeners find at the moment of the win.
    float ratioAtWin = -1.0f;
    game->CurrentGameState().OnValueChanged.Add([&](kit::GameState s) {
        if (s == kit::GameState::Win) ratioAtWin = level->GetMainAdjectiveRatio();
    });
    for (int i = 0; i < 10; ++i) Score(level->chunks[1]->chunkGoal);
    EXPECT_FLOAT_EQ(ratioAtWin, 19.0f / 20.0f);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 1);
    EXPECT_EQ(seen.back(), 19) << "every move is announced with the new value";
}

TEST_F(LevelTest, ChunksSwitchTheirListenersAndOnlyTheCurrentChunksCompletionCounts) {
    Level* level = BuildLevel({3, 3, 3});
    AddLevelManager(level);
    game->StartGame();
    std::vector<LevelChunk*> changes;
    level->OnLevelChunkChanged.Add([&](LevelChunk* c) { changes.push_back(c); });
    Step();
    EXPECT_EQ(Probe(level, 0)->calls, (std::vector<bool>{true}));
    EXPECT_TRUE(Probe(level, 1)->calls.empty()) << "off chunks are left alone until they are current";

    Complete(level->chunks[0]->chunkGoal);
    EXPECT_EQ(level->CurrentChunkIndex(), 1);
    EXPECT_EQ(Probe(level, 0)->calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(Probe(level, 1)->calls, (std::vector<bool>{true}));

    // Late or early completions of chunks that are not current change nothing.
    level->OnCurrentChunkCompleted(level->chunks[0]);
    level->OnCurrentChunkCompleted(level->chunks[2]);
    EXPECT_EQ(level->CurrentChunkIndex(), 1);
    // The list holds chunk 1 alone: neither stray completion was announced, nor was the start on
    // chunk 0 during the first step.
    EXPECT_EQ(changes, (std::vector<LevelChunk*>{level->chunks[1]}));
    EXPECT_EQ(State(), kit::GameState::InGame);

    Complete(level->chunks[1]->chunkGoal);
    Complete(level->chunks[2]->chunkGoal);
    EXPECT_EQ(State(), kit::GameState::Win);
    EXPECT_EQ(Probe(level, 2)->calls, (std::vector<bool>{true})) << "the last chunk is never switched off";
}

TEST_F(LevelTest, SpawnPointsFollowTheCurrentChunkFromTheMomentItChanges) {
    Level* level = BuildLevel({3, 3});
    AddLevelManager(level);
    Step();
    EXPECT_EQ(level->GateSpawnPoints(), level->chunks[0]->gateSpawnPoints);
    std::vector<engine::GameObject*> readInHandler;
    // The points are read inside the change event, so the check fails if the level announces a
    // chunk before making it current.
    level->OnLevelChunkChanged.Add([&](LevelChunk*) { readInHandler = level->GateSpawnPoints(); });
    Complete(level->chunks[0]->chunkGoal);
    EXPECT_EQ(readInHandler, level->chunks[1]->gateSpawnPoints);
    EXPECT_EQ(level->GiftSpawnPoints(), level->chunks[1]->giftSpawnPoints);
}

TEST_F(LevelTest, SetupPreparesTheLevelsActiveFlexibleGatesWithATube) {
    Level* level = BuildLevel({3});
    game::FlexibleGate* placed = AddFlexibleGate({0, 2, 0}, 2.0f, false);
    game::FlexibleGate* hidden = AddFlexibleGate({0, 3, 0}, 2.0f, false);
    placed->hasTube = false;
    // Both gates must hang under the chunk before AddLevelManager, since the setup that looks for
    // them runs in that call: the checks follow it without a Step.
    placed->transform().SetParent(&level->chunks[0]->transform());
    hidden->transform().SetParent(&level->chunks[0]->transform());
    hidden->gameObject().SetActive(false);
    AddLevelManager(level);
    EXPECT_TRUE(placed->IsInitialized());
    EXPECT_TRUE(placed->hasTube);
    EXPECT_FALSE(hidden->IsInitialized()) << "inactive gates are left alone";
}

TEST_F(LevelTest, BrokenLevelsAreReportedAndNeverCrash) {
    engine::LogCapture log;
    Level* empty = BuildLevel({});
    empty->Setup();
    EXPECT_EQ(empty->CurrentChunk(), nullptr);
    EXPECT_TRUE(empty->GateSpawnPoints().empty());
    // With no chunks the total is zero, and the ratio must come out as 0 rather than the NaN that
    // zero divided by zero gives.
    EXPECT_FLOAT_EQ(empty->GetMainAdjectiveRatio(), 0.0f);
    EXPECT_TRUE(log.Contains("no chunks"));

    Level* level = BuildLevel({4, 4});
    // Of the three entries only the first keeps a goal, so the total is 4. The log counts chunks
    // from one: the goal missing at index 1 is reported as chunk 2, the null entry at index 2 as
    // chunk 3.
    level->chunks[1]->chunkGoal = nullptr;
    level->chunks[1]->focusPoint = nullptr;
    level->chunks.push_back(nullptr);
    level->Setup();
    EXPECT_EQ(level->MainAdjective(), 4);
    EXPECT_TRUE(log.Contains("chunk 2 (\"Chunk 2\"): no chunkGoal"));
    EXPECT_TRUE(log.Contains("chunk 3: empty entry"));
}

}  // namespace

namespace {

struct LevelIntroTest : balltest::LevelWorld {
    engine::FeedbackPlayer* Effect(const char* name) {
        auto* fx = engine.CreateObject(name)->AddComponent<engine::FeedbackPlayer>();
        engine::Feedback punch;
        punch.duration = 1.0f;
        fx->feedbacks.push_back(punch);
        return fx;
    }
};

TEST_F(LevelIntroTest, TheFirstHandleMoveEndsTheHintAndADisabledIntroStaysDeaf) {
    game::FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 2.0f);
    engine::FeedbackPlayer* line = Effect("Hint");
    engine::FeedbackPlayer* stop = Effect("Stop");
    engine.BeginBuild();
    auto* intro = engine.CreateObject("Intro")->AddComponent<game::LevelIntro>();
    intro->flexibleGate = gate;
    intro->line = line;
    intro->stopAction = stop;
    engine.EndBuild();
    line->Play();
    gate->OnHandleMoved.Invoke(gate->rightHandle);
    EXPECT_FALSE(line->IsPlaying());
    EXPECT_TRUE(stop->IsPlaying());

    // 150 steps of 0.01 s outlast the one-second stop effect, so if it were playing at the end,
    // the second handle move must have started it again.
    Step(150);
    intro->SetEnabled(false);
    intro->SetEnabled(true);
    line->Play();
    gate->OnHandleMoved.Invoke(gate->leftHandle);
    EXPECT_TRUE(line->IsPlaying()) << "subscribed only when created";
    EXPECT_FALSE(stop->IsPlaying());
}

}  // namespace
