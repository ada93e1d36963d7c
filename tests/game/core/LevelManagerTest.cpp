/*
 * Checks how a LevelManager chooses its level, resets money and upgrades, and drives the move from
 * chunk to chunk up to the win. Levels come either from JSON templates passed to AddManager or
 * from levels built directly in the world. The chosen level is available as soon as the manager's
 * build block ends, so saved progress, wallets and templates have to be set up beforehand.
 * Completing a chunk's goal acts at once: play is blocked, the camera glides for two seconds, the
 * balls are cleared and play resumes, while the last chunk requests a win instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "engine/content/AssetStore.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveStore.h"
#include "game/LevelWorld.h"
#include "game/RegisterGameTypes.h"
#include "game/core/UpgradeableValue.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"

namespace {

using balltest::LevelWorld;
using engine::Vector3;
using game::Level;
using game::LevelManager;

// Data assets outlive the scene that uses them: a base destroyed after the world.
struct LevelAssets {
    kit::Wallet money;
    game::UpgradeableValue rate;
};

// LevelAssets comes first in the base list because bases are destroyed in reverse order, which
// keeps the wallet and the rate alive while the world shuts down.
struct LevelManagerTest : LevelAssets, LevelWorld {
    LevelManagerTest() {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        engine.AddSystem<engine::SaveFile>(engine, ":memory:");
        // LevelPrefab dereferences this pointer, so it is set here before a test can make a
        // template.
        store = &engine.AddSystem<engine::AssetStore>(BALLSTREAM_SOURCE_DIR "/content");
    }

    /// A level template of one chunk whose goal needs `balls`; its root is named `name`.
    std::unique_ptr<engine::Prefab> LevelPrefab(const std::string& name, int balls) {
        // References inside the template are object paths that start at the root, with "#" and a
        // component type when a component is meant. For "Level A" the goal is "Level
        // A/Chunk/Goal#Goal", while the focus point names the object alone. The root name and the
        // paths must therefore agree, and since `name` is pasted in unescaped, it must not contain
        // quotes or slashes.
        auto doc = std::make_unique<engine::Json>(engine::Json::parse(R"({"name": ")" + name + R"(",
            "components": [{"type": "Level", "chunks": [")" + name + R"(/Chunk#LevelChunk"]}],
            "children": [{"name": "Chunk",
              "components": [{"type": "LevelChunk", "chunkGoal": ")" + name +
                                                                      R"(/Chunk/Goal#Goal",
                              "focusPoint": ")" + name + R"(/Chunk/Focus"}],
              "children": [{"name": "Focus"},
                           {"name": "Goal", "components": [{"type": "Goal", "maxHealth": )" +
                                                                      std::to_string(balls) + "}]}]}]}"));
        // The caller owns the template and must keep it while a manager uses it, because
        // AddManager passes on plain pointers.
        return std::make_unique<engine::Prefab>("levels/" + name, std::move(doc), *store);
    }

    /// A level manager made as the scene makes it, with the level templates `levels`.
    LevelManager* AddManager(const std::vector<engine::Prefab*>& levels) {
        // The list, the camera and the upgradeable values have to be assigned before EndBuild:
        // callers read CurrentLevel straight after this returns, without stepping a frame.
        engine.BeginBuild();
        auto* m = engine.CreateObject("Level Manager")->AddComponent<LevelManager>();
        m->levels = levels;
        m->virtualCamera = rig;
        m->upgradeableValues = {&rate};
        engine.EndBuild();
        return m;
    }

    kit::LevelsManager* Progress(int savedIndex, int levelsCount = 3) {
        // Saved before the component's Setup, so that the progress starts from this index. Indices
        // count from 1: 1 is the first level in the list. Call this before AddManager, which picks
        // its level from it.
        engine::SaveStore::SaveInt(kit::LevelsManager::CurrentLevelIndexStoreKey, savedIndex);
        auto* progress = engine.CreateObject("Levels")->AddComponent<kit::LevelsManager>();
        progress->levelsCount = levelsCount;
        progress->Setup(nullptr);
        return progress;
    }

    engine::AssetStore* store = nullptr;
};

// The saved index picks the level. Progress outside the list is put right once (the saved index, or a
// levelsCount that is not the list's length), so the next win goes on to level 2 instead of replaying
// level 1 or counting up from below it.
TEST_F(LevelManagerTest, TheSavedIndexPicksTheLevelAndProgressOutsideTheListIsPutRight) {
    auto a = LevelPrefab("Level A", 5), b = LevelPrefab("Level B", 7);
    struct Case {
        int saved, levelsCount;
        const char* expected;
        int afterWin;
        const char* logged;  // "" for nothing
    } cases[] = {
        {1, 2, "Level A", 2, ""},
        {2, 2, "Level B", 1, ""},
        {3, 2, "Level A", 2, "saved progress put right"},
        {0, 2, "Level A", 2, "saved progress put right"},
        {-5, 2, "Level A", 2, "saved progress put right"},
        {2, 3, "Level B", 1, "levelsCount 3 is not the 2 levels of LevelManager \"Level Manager\""},
    };
    // A win on the last level wraps to 1: saved 2 of 2 gives 1. A saved 3 of 2 is first put back
    // to 1, so the win gives 2. With levelsCount 3 and two levels, the count is corrected to 2,
    // and a win on level 2 wraps to 1 instead of going on to 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        // Created anew in each pass and ahead of the progress and the manager, so the counts below
        // cover that pass alone.
        engine::LogCapture log;
        kit::LevelsManager* progress = Progress(c.saved, c.levelsCount);
        LevelManager* m = AddManager({a.get(), b.get()});
        ASSERT_NE(m->CurrentLevel(), nullptr) << c.saved;
        EXPECT_EQ(m->CurrentLevel()->gameObject().Name(), c.expected) << c.saved;
        EXPECT_EQ(m->CurrentLevel()->CurrentChunkIndex(), 0);
        EXPECT_NE(m->CurrentLevel()->CurrentChunk(), nullptr) << "set up: its first chunk is current";
        if (*c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        // Counts each line that names LevelsManager, whatever its wording, so a second report in
        // the same pass would show up too.
        EXPECT_EQ(log.Count("LevelsManager"), *c.logged ? 1 : 0) << "one line or none";
        progress->WinCurrentLevel();
        EXPECT_EQ(progress->CurrentLevelIndex(), c.afterWin);
        // The level is reached through the manager, so it goes first. Clearing all three objects
        // leaves no manager instance or progress behind for the next case.
        engine.DestroyImmediate(&m->CurrentLevel()->gameObject());
        engine.DestroyImmediate(&m->gameObject());
        engine.DestroyImmediate(&progress->gameObject());
        EXPECT_EQ(LevelManager::Instance(), nullptr);
    }
}

TEST_F(LevelManagerTest, EachLevelStartsWithTheStartMoneyAndEveryUpgradeAtLevelOne) {
    money.walletID = "Money";
    money.startAmount = 10.0f;
    auto* wallets = engine.CreateObject("Wallets")->AddComponent<kit::WalletsManager>();
    wallets->money = &money;
    wallets->Setup(nullptr);
    // Moves the wallet away from its start amount, and the two upgrades below bring the rate to
    // level 3, so the values read after AddManager can only come from a reset.
    money.Add(490.0f);
    rate.Setup("Elsewhere");
    ASSERT_TRUE(rate.TryUpgrade());
    ASSERT_TRUE(rate.TryUpgrade());
    auto a = LevelPrefab("Level A", 5);
    LevelManager* m = AddManager({a.get()});
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 10.0f);
    EXPECT_EQ(rate.CurrentLevel(), 1);
    // The key ends in the name of the manager's object, where it was "Elsewhere" before, which
    // shows that the manager ran the value's setup again.
    EXPECT_EQ(rate.StoreKey(), "CurrentLevelKey" + rate.id + "Level Manager");
    EXPECT_TRUE(m->CanPlay());
}

TEST_F(LevelManagerTest, ACustomLevelIsPlayedInsteadOfTheSavedOne) {
    auto a = LevelPrefab("Level A", 5);
    Progress(1);
    Level* custom = BuildLevel({4});
    LevelManager* m = AddManager({a.get()});
    // AddManager sets no custom level: place one the way a scene does, in the same build.
    engine.DestroyImmediate(&m->CurrentLevel()->gameObject());
    engine.DestroyImmediate(&m->gameObject());
    engine.BeginBuild();
    m = engine.CreateObject("Level Manager")->AddComponent<LevelManager>();
    m->levels = {a.get()};
    m->customLevel = custom;
    engine.EndBuild();
    EXPECT_EQ(m->CurrentLevel(), custom);
    EXPECT_EQ(engine.Find("Level A"), nullptr) << "no level is created";
    EXPECT_EQ(custom->CurrentChunk(), custom->chunks[0]);
}

TEST_F(LevelManagerTest, ANewChunkBlocksPlayGlidesTheCameraForTwoSecondsThenClearsTheBalls) {
    // Without gravity the three balls stay where they are during the glide, so they disappear only
    // when they are cleared.
    gravity = false;
    Level* level = BuildLevel({3, 3, 3});
    LevelManager* m = AddLevelManager(level);
    ASSERT_TRUE(game->StartGame());
    Step();
    struct Event {
        bool canPlay;
        double at;
    };
    std::vector<Event> events;
    // Subscribed after the game has started and run a frame, so the list holds only the changes
    // caused by completed chunks: two for each camera move, blocked and then allowed.
    m->OnCanPlay.Add([&](bool v) { events.push_back({v, Now()}); });
    for (int i = 0; i < 3; ++i) Spawn({static_cast<float>(i), 0, 0});

    const double start = Now();
    Complete(level->chunks[0]->chunkGoal);
    // No frame has been stepped since the goal was completed, so the block is raised within that
    // call.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].canPlay);
    EXPECT_FALSE(m->CanPlay());
    // A quarter of the time covers (1 - cos(pi / 4)) / 2 of the way on an InOutSine ease: 0 to the
    // second chunk's -12.
    StepUntil([&] { return Now() - start >= 0.5 - 1e-6; }, 1.0f);
    // At 0.5 s of 2 s the share is (1 - 0.7071) / 2 = 0.146, which puts the camera near y = -1.76.
    // Linear motion would be at -3, far outside the tolerance.
    EXPECT_NEAR(rig->transform().Position().y, -12.0f * (1.0f - std::cos(3.14159265f / 4.0f)) / 2.0f, 0.1f);
    EXPECT_EQ(InPlay(), 3u) << "the balls stay until the camera has arrived";
    // The balls are already gone when this stops, so they are cleared no later than the frame that
    // allows play.
    ASSERT_TRUE(StepUntil([&] { return m->CanPlay(); }, 1.5f));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].canPlay);
    EXPECT_NEAR(events[1].at - start, 2.0, 0.015);
    EXPECT_EQ(InPlay(), 0u);
    // The focus point's y plus the offset; x and z are left alone.
    const Vector3 p = rig->transform().Position();
    EXPECT_NEAR(p.y, level->chunks[1]->focusPoint->transform().Position().y - 1.91f, 1e-4f);
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.z, -10.0f);

    Complete(level->chunks[1]->chunkGoal);
    ASSERT_TRUE(StepUntil([&] { return m->CanPlay(); }, 2.5f));
    ASSERT_EQ(events.size(), 4u);
    const float y = rig->transform().Position().y;
    Complete(level->chunks[2]->chunkGoal);
    // 2.5 s is longer than a full glide, so a camera move started by the last chunk would have
    // finished and added two events.
    Step(250);
    EXPECT_EQ(events.size(), 4u) << "the last chunk moves no camera and blocks nothing";
    EXPECT_FLOAT_EQ(rig->transform().Position().y, y);
    EXPECT_EQ(game->CurrentGameState().Value(), kit::GameState::Win);
}

TEST_F(LevelManagerTest, EachChunkCompletionPlaysTheChunkEffectsAndTheLastOneTheWinEffects) {
    Level* level = BuildLevel({2, 2, 2});
    LevelManager* m = AddLevelManager(level);
    auto effects = [&](const char* name) {
        auto* fx = engine.CreateObject(name)->AddComponent<engine::FeedbackPlayer>();
        engine::Feedback punch;
        punch.type = engine::FeedbackType::PunchScale;
        // Much shorter than the two-second camera move, so the chunk effect has ended by the time
        // play is allowed again.
        punch.duration = 0.1f;
        fx->feedbacks.push_back(punch);
        return fx;
    };
    engine::FeedbackPlayer* chunkFx = effects("Chunk Fx");
    engine::FeedbackPlayer* winFx = effects("Win Fx");
    m->chunkCompleteFeedbacks = chunkFx;
    m->winFeedbacks = winFx;
    ASSERT_TRUE(game->StartGame());
    Step();
    // Covers the two chunks that have a successor; the third is completed separately because it
    // leads to the win effects.
    for (size_t chunk = 0; chunk < 2; ++chunk) {
        Complete(level->chunks[chunk]->chunkGoal);
        EXPECT_TRUE(chunkFx->IsPlaying()) << "chunk " << chunk + 1 << " complete";
        EXPECT_FALSE(winFx->IsPlaying());
        ASSERT_TRUE(StepUntil([&] { return m->CanPlay(); }, 2.5f));
        EXPECT_FALSE(chunkFx->IsPlaying());
    }
    Complete(level->chunks[2]->chunkGoal);
    EXPECT_TRUE(winFx->IsPlaying());
    EXPECT_FALSE(chunkFx->IsPlaying()) << "the last chunk leads to no other";
    // 0.3 s lets the 0.1 s punch run out, so a second win request that replayed it would be
    // visible.
    Step(30);
    m->WinGame();
    EXPECT_FALSE(winFx->IsPlaying()) << "played for the first win request only";
}

TEST_F(LevelManagerTest, OnlyTheFirstWinOrLossRequestReachesTheGameLoop) {
    Level* level = BuildLevel({2, 2});
    LevelManager* m = AddLevelManager(level);
    Step();
    m->WinGame();  // still in PreGame: refused by the game loop, and the request is spent
    EXPECT_EQ(game->CurrentGameState().Value(), kit::GameState::PreGame);
    ASSERT_TRUE(game->StartGame());
    // Completing both chunks makes the level ask for a win by itself, but the early call in
    // PreGame has already used up the one request. A loss shares that limit, so LoseGame is
    // ignored as well.
    Complete(level->chunks[0]->chunkGoal);
    Complete(level->chunks[1]->chunkGoal);
    m->LoseGame();
    EXPECT_EQ(game->CurrentGameState().Value(), kit::GameState::InGame) << "later requests are ignored";

    // Goes straight to the game loop without passing through the manager, so the spent request
    // doesn't matter.
    game->WinGame();
    EXPECT_EQ(game->CurrentGameState().Value(), kit::GameState::Win) << "the game loop itself still wins";
}

}  // namespace

namespace {

// Covers an empty list, a null entry and a template whose root has no Level. Each leaves
// CurrentLevel null and logs its own message, in which entries are counted from 1, so the null at
// index 0 is "entry 1".
TEST_F(LevelManagerTest, ALevelListThatCannotMakeALevelIsReportedAndTheSceneStillRuns) {
    auto notALevel = std::make_unique<engine::Prefab>(
        "levels/Empty", std::make_unique<engine::Json>(engine::Json::parse(R"({"name": "Empty"})")), *store);
    struct Case {
        std::vector<engine::Prefab*> levels;
        const char* reported;
    } cases[] = {{{}, "no levels to play"},
                 {{nullptr}, "levels entry 1 is empty"},
                 {{notALevel.get()}, "prefabs/levels/Empty.json has no Level on its root object \"Empty\""}};
    for (const Case& c : cases) {
        // Has to exist before AddManager, because the problem is reported while the manager is
        // being built.
        engine::LogCapture log;
        LevelManager* m = AddManager(c.levels);
        EXPECT_EQ(m->CurrentLevel(), nullptr);
        EXPECT_TRUE(log.Contains(c.reported)) << c.reported;
        // Stepping and asking for a win have no expectation of their own: they only have to run
        // without a current level.
        Step(3);
        m->WinGame();
        // Each case needs a manager of its own, so this one is removed at once and not at the end
        // of a frame.
        engine.DestroyImmediate(&m->gameObject());
    }
}

}  // namespace
