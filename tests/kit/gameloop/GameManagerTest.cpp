/*
 * Plays the real Game scene through starts, wins, losses, pauses and reloads, and checks the
 * states, broadcasts, sounds, level index, clock and wallet amounts that follow. GameManager owns
 * the state and refuses moves that do not fit it, while its GamePauseManager controls the freeze
 * and works only during a running game. Listeners on the action bus and the state bus record what
 * is announced and in which order. Reloading creates a new GameManager and a fresh state bus, so
 * pointers and state listeners from before a reload no longer serve for the new scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "kit/KitSceneFixture.h"
#include "kit/core/GameActionEvent.h"
#include "kit/core/TarvelManager.h"
#include "kit/core/TarvelTimeManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/gameloop/GamePauseManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/sceneloader/SceneLoader.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"

using namespace kit;

namespace {

struct ActionLog : IGameActionListener {
    std::vector<GameAction> actions;
    void OnGameAction(GameAction a) override { actions.push_back(a); }
};

// Stores pairs with the new state first and the old one second, so a win reads as Win, InGame.
struct StateLog : IGameStateListener {
    std::vector<std::pair<GameState, GameState>> changes;
    void OnGameStateChanged(GameState n, GameState o) override { changes.push_back({n, o}); }
};

// The game's own "Game" scene, started alone: root manager, modules and the game loop.
class GameManagerTest : public KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        // A failed ASSERT leaves SetUp, and gtest then skips the test body, so gm and pause are
        // not null when a test starts.
        ASSERT_TRUE(StartGameScene());
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        pause = gm->PauseManager();
        ASSERT_NE(pause, nullptr);
        // Joins only after the scene is up, because the root manager resets the action bus when it
        // arrives and would drop an earlier listener.
        GameActionEvent::AddListener(&actions);
        GameStateEvent::AddListener(&states);
    }
    void TearDown() override {
        // Both logs are members of the fixture, so they leave the buses before it is destroyed.
        GameActionEvent::RemoveListener(&actions);
        GameStateEvent::RemoveListener(&states);
        KitSceneTest::TearDown();
    }
    // Copies the names of the clips the mixer has played, in its order. The tests look for a name
    // and not for a position, since other sounds may be in the list.
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> out;
        for (auto& p : engine->GetSystem<engine::AudioMixer>()->Played()) out.emplace_back(p.clip);
        return out;
    }
    // Valid only until the scene is reloaded. Tests that reload fetch the new instance before they
    // go on.
    GameManager* gm = nullptr;
    GamePauseManager* pause = nullptr;
    ActionLog actions;
    StateLog states;
};

TEST_F(GameManagerTest, StateTableWithRefusalsBroadcastsAndSounds) {
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::PreGame);
    // From PreGame neither ending is allowed. The refusal returns false and logs a warning, and
    // the exact lists checked below show that it broadcasts nothing.
    EXPECT_FALSE(gm->WinGame());
    EXPECT_FALSE(gm->LoseGame());
    EXPECT_TRUE(log.Contains("Can't <color=yellow>Win</color> Game, current State is not InGame!"));

    // Read before the win, which raises it by one. The refused second win must not raise it again.
    int level = LevelsManager::Instance()->CurrentLevelIndex();
    EXPECT_TRUE(gm->StartGame());
    EXPECT_TRUE(gm->IsGameOn().Value());
    EXPECT_FALSE(gm->StartGame());
    EXPECT_TRUE(log.Contains("Can't <color=yellow>Start</color> Game, current State is not PreGame!"));
    EXPECT_TRUE(gm->WinGame());
    EXPECT_FALSE(gm->WinGame()) << "a second win is refused";
    EXPECT_FALSE(gm->StartGame()) << "Win is final for the scene";
    EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), level + 1) << "the level advances once";

    // Five of the seven calls above were refused or repeated moves, yet only the two accepted ones
    // may appear here.
    ASSERT_EQ(states.changes.size(), 2u);
    EXPECT_EQ(states.changes[0], std::make_pair(GameState::InGame, GameState::None))
        << "PreGame is never broadcast";
    EXPECT_EQ(states.changes[1], std::make_pair(GameState::Win, GameState::InGame));
    EXPECT_EQ(actions.actions, (std::vector<GameAction>{GameAction::StartGame, GameAction::WinGame}));
    auto clips = PlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "sounds/start_game.ogg"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "sounds/win_game.ogg"), clips.end());
    EXPECT_FALSE(gm->IsGameOn().Value());
}

TEST_F(GameManagerTest, LosingBroadcastsALossPlaysItsSoundAndKeepsTheLevel) {
    int level = LevelsManager::Instance()->CurrentLevelIndex();
    EXPECT_TRUE(gm->StartGame());
    EXPECT_TRUE(gm->LoseGame());
    EXPECT_FALSE(gm->LoseGame());
    EXPECT_FALSE(gm->WinGame()) << "Lose is final for the scene";
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::Lose);
    EXPECT_FALSE(gm->IsGameOn().Value());
    // One change for the start and one for the loss. The refused loss and win that followed left
    // no trace.
    ASSERT_EQ(states.changes.size(), 2u);
    EXPECT_EQ(states.changes[1], std::make_pair(GameState::Lose, GameState::InGame));
    EXPECT_EQ(actions.actions, (std::vector<GameAction>{GameAction::StartGame, GameAction::LoseGame}));
    auto clips = PlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "sounds/lose_game.ogg"), clips.end());
    EXPECT_EQ(std::find(clips.begin(), clips.end(), "sounds/win_game.ogg"), clips.end());
    EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), level) << "a loss does not advance";
}

// What each listener sees, in the order the game loop and its pause controller tell them: every change
// is stored before it is announced.
struct OrderLog : IGameActionListener, IGameStateListener {
    // Set by the test before the log joins the buses, because Scale dereferences it.
    engine::Engine* engine = nullptr;
    std::vector<std::string> seen;
    // The cast drops fractions, which is enough while the scale is 0 or 1. A slow-motion value
    // such as 0.5 would print as 0.
    std::string Scale() const { return " scale " + std::to_string(int(engine->time().TimeScale())); }
    static std::string Paused() {
        return std::string(" paused ") +
               (GameManager::Instance()->PauseManager()->IsPaused().Value() ? "1" : "0");
    }
    void OnGameAction(GameAction a) override {
        // Notes the level, pause flag and time scale as they are at the moment of the call, so an
        // announcement made too early shows up in the text.
        seen.push_back(std::string("action:") + ToString(a) + " level " +
                       std::to_string(LevelsManager::Instance()->CurrentLevelIndex()) + Paused() + Scale());
    }
    void OnGameStateChanged(GameState n, GameState) override {
        seen.push_back(std::string("state:") + ToString(n) + " on " +
                       (GameManager::Instance()->IsGameOn().Value() ? "1" : "0"));
    }
};

TEST_F(GameManagerTest, StartPauseAndEndTellTheirListenersInOrder) {
    // The second pass runs in the scene reloaded at the end of the first, so it also shows that a
    // new game loop keeps the same order.
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        gm = GameManager::Instance();
        OrderLog order;
        order.engine = engine.get();
        GameActionEvent::AddListener(&order);
        GameStateEvent::AddListener(&order);
        // The game's length as a listener of IsGameOn reads it, in tenths of a second.
        gm->IsGameOn().OnValueChanged.Add([&](bool on) {
            // The game runs 15 frames before the pause and 15 after it. At 60 frames a second that
            // is 0.5 s, logged as t5. The 30 paused frames must not count, or it would read t10.
            order.seen.push_back(std::string("on:") + (on ? "1" : "0") + " t" +
                                 std::to_string(std::lround(gm->GameElapsedTime() * 10.0f)));
        });
        // This lambda and the one above refer to order and are not taken off again. The reload
        // replaces the game loop they hang on while order is still in scope.
        gm->PauseManager()->IsPaused().OnValueChanged.Add(
            [&](bool p) { order.seen.push_back(std::string("paused:") + (p ? "1" : "0") + order.Scale()); });
        const int level = LevelsManager::Instance()->CurrentLevelIndex();
        Frames(30);  // the game starts 0.5 s into the scene
        gm->StartGame();
        Frames(15);
        gm->PauseManager()->Pause();
        Frames(30);
        gm->PauseManager()->UnPause();
        Frames(15);
        EXPECT_TRUE(win ? gm->WinGame() : gm->LoseGame());
        const std::string l = " level " + std::to_string(level);
        // At the start the state is announced first, then IsGameOn flips, then the action goes
        // out. A pause flips its flag while the old time scale still holds and sends its action
        // once the new one is set. At the end the state listener still reads the game as on, and
        // the win action still sees the old level.
        EXPECT_EQ(order.seen, (std::vector<std::string>{
                                  "state:InGame on 0",
                                  "on:1 t0",
                                  "action:StartGame" + l + " paused 0 scale 1",
                                  "paused:1 scale 1",
                                  "action:Pause" + l + " paused 1 scale 0",
                                  "paused:0 scale 0",
                                  "action:UnPause" + l + " paused 0 scale 1",
                                  win ? "state:Win on 1" : "state:Lose on 1",
                                  "on:0 t5",
                                  (win ? "action:WinGame" : "action:LoseGame") + l + " paused 0 scale 1",
                              }))
            << "the level advances after the win is announced";
        EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), win ? level + 1 : level);
        // The log leaves before the reload, whose own actions are not part of the comparison.
        GameActionEvent::RemoveListener(&order);
        GameStateEvent::RemoveListener(&order);
        ASSERT_TRUE(gm->ReloadGame());
        Frames(90);
        ASSERT_NE(GameManager::Instance(), gm);
    }
}

// A clock check in three parts: 60 frames running add 1 s, 60 paused ones add nothing, and 30 more
// running ones make 1.5 s. The tolerance of 0.02 s is just over one frame.
TEST_F(GameManagerTest, ElapsedTimeStopsWhilePausedAndAfterTheEnd) {
    Frames(30);  // time before the start does not count
    gm->StartGame();
    Frames(60);
    EXPECT_NEAR(gm->GameElapsedTime(), 1.0f, 0.02f);
    EXPECT_TRUE(pause->Pause());
    EXPECT_FALSE(pause->Pause()) << "already paused";
    EXPECT_EQ(engine->time().TimeScale(), 0.0f);
    Frames(60);
    EXPECT_NEAR(gm->GameElapsedTime(), 1.0f, 0.02f);
    EXPECT_TRUE(pause->UnPause());
    Frames(30);
    gm->LoseGame();
    // Kept as the exact value to compare with 30 frames later, when the clock must not have moved
    // at all.
    float atEnd = gm->GameElapsedTime();
    EXPECT_NEAR(atEnd, 1.5f, 0.02f);
    Frames(30);
    EXPECT_EQ(gm->GameElapsedTime(), atEnd);
}

TEST_F(GameManagerTest, PauseRulesFocusLossAndWinWhilePaused) {
    EXPECT_FALSE(pause->CanPause() || pause->CanUnPause() || pause->CanPauseOrUnpause());
    EXPECT_FALSE(pause->Pause()) << "no pause in PreGame";
    EXPECT_EQ(engine->time().TimeScale(), 1.0f);
    // Losing focus does two separate things: the root manager saves in any state, while the pause
    // needs a running game.
    engine->NotifyFocusChanged(false);  // not InGame: nothing
    EXPECT_FALSE(pause->IsPaused().Value());
    EXPECT_TRUE(actions.actions.size() == 1 && actions.actions[0] == GameAction::Save)
        << "only the root manager's save";

    gm->StartGame();
    EXPECT_TRUE(pause->CanPause());
    EXPECT_FALSE(pause->CanUnPause());
    // Clears the start and the earlier save, so the Pause found below can come only from this loss
    // of focus.
    actions.actions.clear();
    engine->NotifyFocusChanged(false);
    EXPECT_TRUE(pause->IsPaused().Value());
    EXPECT_FALSE(pause->CanPause());
    EXPECT_TRUE(pause->CanUnPause());
    EXPECT_EQ(engine->time().TimeScale(), 0.0f);
    // Searched for and not compared as a whole list, because the root manager also sends a Save on
    // losing focus.
    EXPECT_NE(std::find(actions.actions.begin(), actions.actions.end(), GameAction::Pause),
              actions.actions.end());
    engine->NotifyFocusChanged(true);
    EXPECT_TRUE(pause->IsPaused().Value()) << "regaining focus does not unpause";

    actions.actions.clear();
    EXPECT_TRUE(gm->WinGame());
    EXPECT_FALSE(pause->IsPaused().Value()) << "the end of the game lifts the pause";
    EXPECT_EQ(engine->time().TimeScale(), 1.0f);
    // The order matters to listeners: the pause is lifted before the win is announced, so they
    // hear of the end with time already running.
    EXPECT_EQ(actions.actions, (std::vector<GameAction>{GameAction::UnPause, GameAction::WinGame}));
    EXPECT_FALSE(pause->Pause()) << "and no pause after the end";
}

TEST_F(GameManagerTest, FocusLossNeverPausesWhenSwitchedOff) {
    // The switch affects only the automatic pause. It is set before the start so that the loss of
    // focus meets a game that could otherwise be paused.
    pause->canPauseOnLoseFocus = false;
    gm->StartGame();
    engine->NotifyFocusChanged(false);
    EXPECT_FALSE(pause->IsPaused().Value());
    EXPECT_EQ(engine->time().TimeScale(), 1.0f);
}

TEST_F(GameManagerTest, ReloadWhilePausedUnpausesFirstAndGoesThroughTheLoader) {
    gm->StartGame();
    pause->Pause();
    actions.actions.clear();
    EXPECT_TRUE(gm->ReloadGame());
    // The pause is undone before the reload is announced, so the loader starts with time at normal
    // speed.
    EXPECT_EQ(actions.actions, (std::vector<GameAction>{GameAction::UnPause, GameAction::ReloadGame}));
    EXPECT_EQ(engine->time().TimeScale(), 1.0f);
    EXPECT_FALSE(gm->ReloadGame()) << "the loader is busy";
    // Cover 0.5 s, the load, 0.1 + 0.5 s uncover.
    Frames(90);
    // The transition takes 0.5 + 0.1 + 0.5 = 1.1 s, about 66 frames, so 90 leave room for the load
    // itself.
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance(), gm) << "a new game loop came with the reloaded scene";
    EXPECT_EQ(GameManager::Instance()->CurrentGameState().Value(), GameState::PreGame);
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
    // The fixture's listener was on the old state bus. The new loop starts without it, so a start
    // there must leave this count unchanged. A test that wants the new scene's changes has to add
    // its listener again.
    size_t heard = states.changes.size();
    GameManager::Instance()->StartGame();
    EXPECT_EQ(states.changes.size(), heard) << "the new scene's game loop starts a fresh state bus";
}

TEST_F(GameManagerTest, TheNextSceneAfterAPausedOneRunsUnfrozen) {
    // Left while paused, by a game end or by a load that bypasses the game loop altogether.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        gm = GameManager::Instance();
        gm->StartGame();
        gm->PauseManager()->Pause();
        if (way < 2) {
            EXPECT_TRUE(way == 0 ? gm->WinGame() : gm->LoseGame());
            EXPECT_EQ(engine->time().TimeScale(), 1.0f) << "the end lifts the pause in its own scene";
            EXPECT_TRUE(gm->ReloadGame());
        } else {
            // GameManager is not asked here, so this path does not rely on its unpausing before a
            // reload. The next scene still has to come up at normal speed.
            EXPECT_TRUE(SceneLoader::Instance()->ReloadCurrentScene({}));
        }
        Frames(90);
        ASSERT_NE(GameManager::Instance(), gm);
        EXPECT_EQ(engine->time().TimeScale(), 1.0f);
        // Checks the time module's own value as well as the engine's, since the two could disagree
        // after a load.
        EXPECT_EQ(TarvelTimeManager::Instance()->TimeScale(), 1.0f);
        // A scale of 1 is not the whole proof, so the scaled clock is watched too: 30 frames must
        // add 0.5 s.
        double before = engine->time().Elapsed();
        Frames(30);
        EXPECT_NEAR(engine->time().Elapsed() - before, 0.5, 0.01) << "game time runs in the next scene";
    }
}

TEST_F(GameManagerTest, DebugKeysNeedLeftShiftAndTheSwitch) {
    // The first press lacks LeftShift and the second has the switch off. One check afterwards
    // covers both, as either would have left PreGame.
    Keys({"S"});
    gm->debugControl = false;
    Keys({"LeftShift", "S"});
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::PreGame);
    gm->debugControl = true;
    Keys({"LeftShift", "S"});
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::InGame);
    // The same key pauses and then resumes, depending on the current pause state, so the pair must
    // be sent as two separate presses.
    Keys({"LeftShift", "P"});
    EXPECT_TRUE(pause->IsPaused().Value());
    Keys({"LeftShift", "P"});
    EXPECT_FALSE(pause->IsPaused().Value()) << "P toggles";
    Keys({"LeftShift", "L"});
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::Lose);
}

TEST_F(GameManagerTest, DebugKeysStartAndWinInOneFrame) {
    // S has to be handled before W within the frame, because a win is refused while the state is
    // still PreGame. Both changes must be broadcast, which the count of 2 confirms.
    Keys({"LeftShift", "S", "W"});
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::Win);
    EXPECT_EQ(states.changes.size(), 2u);
}

TEST_F(GameManagerTest, BeforeItsFirstFrameTheGameLoopClearsTheGameAmounts) {
    // Loads the scene again by hand so that the test can act before its first frame. An amount
    // added in that gap must be gone once a frame has run.
    StartOnGameContent();
    ASSERT_TRUE(Scenes().LoadScene("Game"));
    Wallet* money = nullptr;
    ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Money", money));
    money->Add(5.0f);
    ASSERT_EQ(money->CurrentGameAmount(), 5.0f);
    Frames(1);
    EXPECT_EQ(money->CurrentGameAmount(), 0.0f);
}

TEST_F(GameManagerTest, GameStartResetsCurrentGameAmountsAndScores) {
    Wallet* money = nullptr;
    ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Money", money));
    money->Add(5);
    EXPECT_EQ(money->CurrentGameAmount(), 5.0f);
    gm->StartGame();
    EXPECT_EQ(money->CurrentGameAmount(), 0.0f);
    // Add raises both amounts by 5, and the start clears only the per-game one. The total of 15
    // means that the wallet held 10 beforehand.
    EXPECT_EQ(money->CurrentAmount(), 15.0f) << "the main amount stays";
}

}  // namespace
