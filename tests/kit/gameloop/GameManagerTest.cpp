#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "kit/KitSceneFixture.h"
#include "kit/core/GameActionEvent.h"
#include "kit/core/TarvelManager.h"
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

struct StateLog : IGameStateListener {
    std::vector<std::pair<GameState, GameState>> changes;
    void OnGameStateChanged(GameState n, GameState o) override { changes.push_back({n, o}); }
};

// The game's own "Game" scene, started alone: root manager, modules and the game loop.
class GameManagerTest : public KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        ASSERT_TRUE(StartGameScene());
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        pause = gm->PauseManager();
        ASSERT_NE(pause, nullptr);
        GameActionEvent::AddListener(&actions);
        GameStateEvent::AddListener(&states);
    }
    void TearDown() override {
        GameActionEvent::RemoveListener(&actions);
        GameStateEvent::RemoveListener(&states);
        KitSceneTest::TearDown();
    }
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> out;
        for (auto& p : engine->GetSystem<engine::AudioMixer>()->Played()) out.push_back(p.clip);
        return out;
    }
    GameManager* gm = nullptr;
    GamePauseManager* pause = nullptr;
    ActionLog actions;
    StateLog states;
};

TEST_F(GameManagerTest, StateTableWithRefusalsBroadcastsAndSounds) {
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::PreGame);
    EXPECT_FALSE(gm->WinGame());
    EXPECT_FALSE(gm->LoseGame());
    EXPECT_TRUE(log.Contains("Can't <color=yellow>Win</color> Game, current State is not InGame!"));

    int level = LevelsManager::Instance()->CurrentLevelIndex();
    EXPECT_TRUE(gm->StartGame());
    EXPECT_TRUE(gm->IsGameOn().Value());
    EXPECT_FALSE(gm->StartGame());
    EXPECT_TRUE(log.Contains("Can't <color=yellow>Start</color> Game, current State is not PreGame!"));
    EXPECT_TRUE(gm->WinGame());
    EXPECT_FALSE(gm->WinGame()) << "a second win is refused";
    EXPECT_FALSE(gm->StartGame()) << "Win is final for the scene";
    EXPECT_EQ(LevelsManager::Instance()->CurrentLevelIndex(), level + 1) << "the level advances once";

    ASSERT_EQ(states.changes.size(), 2u);
    EXPECT_EQ(states.changes[0], std::make_pair(GameState::InGame, GameState::None))
        << "PreGame is never broadcast";
    EXPECT_EQ(states.changes[1], std::make_pair(GameState::Win, GameState::InGame));
    EXPECT_EQ(actions.actions, (std::vector<GameAction>{GameAction::StartGame, GameAction::WinGame}));
    auto clips = PlayedClips();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "sounds/start_game.wav"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "sounds/win_game.wav"), clips.end());
    EXPECT_FALSE(gm->IsGameOn().Value());
}

TEST_F(GameManagerTest, ElapsedTimeStopsWhilePausedAndAfterTheEnd) {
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
    float atEnd = gm->GameElapsedTime();
    EXPECT_NEAR(atEnd, 1.5f, 0.03f);
    Frames(30);
    EXPECT_EQ(gm->GameElapsedTime(), atEnd);
}

TEST_F(GameManagerTest, PauseRulesFocusLossAndWinWhilePaused) {
    EXPECT_FALSE(pause->Pause()) << "no pause in PreGame";
    EXPECT_EQ(engine->time().TimeScale(), 1.0f);
    engine->NotifyFocusChanged(false);  // not InGame: nothing
    EXPECT_FALSE(pause->IsPaused().Value());
    EXPECT_TRUE(actions.actions.size() == 1 && actions.actions[0] == GameAction::Save)
        << "only the root manager's save";

    gm->StartGame();
    actions.actions.clear();
    engine->NotifyFocusChanged(false);
    EXPECT_TRUE(pause->IsPaused().Value());
    EXPECT_EQ(engine->time().TimeScale(), 0.0f);
    EXPECT_NE(std::find(actions.actions.begin(), actions.actions.end(), GameAction::Pause),
              actions.actions.end());
    engine->NotifyFocusChanged(true);
    EXPECT_TRUE(pause->IsPaused().Value()) << "regaining focus does not unpause";

    EXPECT_TRUE(gm->WinGame());
    EXPECT_TRUE(pause->IsPaused().Value()) << "the unpause in EndGame is refused after a win";
    EXPECT_EQ(engine->time().TimeScale(), 0.0f);
}

TEST_F(GameManagerTest, FocusLossNeverPausesWhenSwitchedOff) {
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
    EXPECT_EQ(actions.actions, (std::vector<GameAction>{GameAction::UnPause, GameAction::ReloadGame}));
    EXPECT_EQ(engine->time().TimeScale(), 1.0f);
    EXPECT_FALSE(gm->ReloadGame()) << "the loader is busy";
    // Cover 0.5 s, the load, 0.1 + 0.5 s uncover.
    Frames(90);
    EXPECT_NE(GameManager::Instance(), nullptr);
    EXPECT_NE(GameManager::Instance(), gm) << "a new game loop came with the reloaded scene";
    EXPECT_EQ(GameManager::Instance()->CurrentGameState().Value(), GameState::PreGame);
    EXPECT_FALSE(SceneLoader::Instance()->IsLoading());
}

TEST_F(GameManagerTest, DebugKeysStartAndWinInOneFrame) {
    Keys({"LeftShift", "S", "W"});
    EXPECT_EQ(gm->CurrentGameState().Value(), GameState::Win);
    Keys({"S"});  // without Left Shift nothing fires
    EXPECT_EQ(states.changes.size(), 2u);
}

TEST_F(GameManagerTest, GameStartResetsCurrentGameAmountsAndScores) {
    Wallet* money = nullptr;
    ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Money", money));
    money->Add(5);
    EXPECT_EQ(money->CurrentGameAmount(), 5.0f);
    gm->StartGame();
    EXPECT_EQ(money->CurrentGameAmount(), 0.0f);
    EXPECT_EQ(money->CurrentAmount(), 15.0f) << "the main amount stays";
}

}  // namespace
