// The autoplay bot plays the real Game scene in-process, frame by frame through the touch input, and
// what it did shows in the game's own state: the level won and the saved level moved on, the gates,
// upgrades and money its result reports are the ones the game holds, the chunk it plays follows the
// level's chunk by chunk, the newcomer follows every hint and nothing else, and on courses of its own
// the bot shortens a gate where the stream crosses it and turns a corner the way that scores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/input/InputScriptFeed.h"
#include "engine/input/TouchInput.h"
#include "engine/runtime/Runtime.h"
#include "engine/save/SaveFile.h"
#include "game/autoplay/Bot.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/UpgradeableValue.h"
#include "game/cornersystem/BounceCorner.h"
#include "game/gatesystem/FlexibleGate.h"
#include "game/gatesystem/FlexibleGateHandle.h"
#include "game/gatesystem/GatesManager.h"
#include "game/ui/UpgradeValueButton.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/ui/Hint.h"
#include "support/GameRuntime.h"
#include "support/ScratchFolderTest.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kStep = 1.0f / 60.0f;

class BotTest : public ScratchFolderTest {
protected:
    BotTest() : ScratchFolderTest("bot") {}
    void TearDown() override {
        engine.reset();
        ScratchFolderTest::TearDown();
    }

    /// A new engine on a save of its own (on `content`, else the game's), the bot told, and the Game
    /// scene loaded, as `ballstream autoplay --headless` starts.
    void Start(game::Bot& bot, const std::string& content = {}) {
        engine.reset();
        engine::RuntimeOptions options;
        options.contentDir = content;
        engine = StartGameRuntime(options);
        bot.SceneLoading(*engine);
        ASSERT_NE(engine->GetSystem<engine::SceneManager>()->LoadScene("Game"), nullptr);
    }
    /// Steps frames with the bot's input until it ends the run or `seconds` of frames have run; `each`
    /// looks at the game after every frame.
    void Play(game::Bot& bot, double seconds, const std::function<void()>& each = {}) {
        engine::InputScriptFeed feed(*engine->GetSystem<engine::TouchInput>());
        for (int i = 0; i < static_cast<int>(seconds / kStep) && bot.BeforeFrame(*engine, feed); ++i) {
            engine->Step(kStep);
            if (each) each();
        }
        bot.RunEnded(*engine);
    }
    static bool InGame() {
        kit::GameManager* game = kit::GameManager::Instance();
        return game && game->CurrentGameState().Value() == kit::GameState::InGame;
    }
    int SavedLevel() const {
        return engine->GetSystem<engine::SaveFile>()->GetInt(kit::LevelsManager::CurrentLevelIndexStoreKey,
                                                             -1);
    }
    /// The bot's narration after PLAY: what follows "Bot => " on each line, taps of PLAY and the ad left out.
    std::vector<std::string> Moves() const {
        std::vector<std::string> moves;
        for (const engine::LogCapture::Line& line : log.Lines()) {
            const size_t at = line.text.find("Bot => ");
            if (at == std::string::npos) continue;
            const std::string move = line.text.substr(at + 7);
            if (move != "tap StartGame" && move != "tap the ad") moves.push_back(move);
        }
        return moves;
    }

    /// A copy of the game's content in the scratch folder with `level` in place of level 1.
    std::string ContentWithLevelOne(const json& level) {
        const fs::path content = dir / "content";
        fs::copy(BALLSTREAM_SOURCE_DIR "/content", content,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        std::ofstream(content / "prefabs" / "levels" / "Level1.json", std::ios::trunc) << level.dump(1);
        return content.string();
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(BotTest, TheBotWinsLevelOneAndItsResultIsWhatTheGameHolds) {
    game::Bot bot({.touch = true, .newcomer = false, .levels = 1, .startLevel = 1});
    ASSERT_NO_FATAL_FAILURE(Start(bot));
    // The wallet from the first frame of play to the moment play ends (a win pays out after play;
    // balls that score in the winning frame before the last one are paid in play).
    float moneyAtPlay = -1.0f, moneyInPlay = 0.0f;
    auto wallet = [] {
        game::GatesManager* gates = game::GatesManager::Instance();
        return gates ? gates->moneyWallet : nullptr;
    };
    bool ended = false;
    engine::Subscription playEnds;
    Play(bot, 300.0, [&] {
        if (!InGame() || !wallet() || ended) return;
        moneyInPlay = wallet()->CurrentAmount();
        if (moneyAtPlay >= 0.0f) return;
        moneyAtPlay = moneyInPlay;
        playEnds =
            kit::GameManager::Instance()->CurrentGameState().OnValueChanged.Subscribe([&](kit::GameState) {
                if (ended || InGame() || !wallet()) return;
                ended = true;
                moneyInPlay = wallet()->CurrentAmount();
            });
    });
    ASSERT_EQ(bot.Results().size(), 1u);
    const game::LevelResult& r = bot.Results()[0];
    EXPECT_EQ(r.level, 1);
    ASSERT_TRUE(r.won) << "not won after " << r.seconds << " s";
    EXPECT_EQ(kit::GameManager::Instance()->CurrentGameState().Value(), kit::GameState::Win);
    EXPECT_EQ(SavedLevel(), 2);

    // What the result counts is what the game has: the gates placed, the levels the HUD's values
    // climbed from 1, the money moved since PLAY, the balls the level counted.
    game::GatesManager* gates = game::GatesManager::Instance();
    ASSERT_NE(gates, nullptr);
    EXPECT_GT(r.gatesBought, 0) << "the first gate of a chunk is free";
    EXPECT_EQ(r.gatesBought, static_cast<int>(gates->AllGates().size()));
    int climbed = 0;
    for (game::UpgradeValueButton* b : engine->FindObjectsOfType<game::UpgradeValueButton>(true))
        if (b->upgradeableValue) climbed += b->upgradeableValue->CurrentLevel() - 1;
    EXPECT_GT(r.upgrades, 0) << "the money the level starts with buys upgrades";
    EXPECT_EQ(r.upgrades, climbed);
    ASSERT_GE(moneyAtPlay, 0.0f);
    EXPECT_GT(r.moneySpent, 0);
    EXPECT_GT(r.moneyEarned, 0);
    EXPECT_NEAR(moneyInPlay - moneyAtPlay, static_cast<float>(r.moneyEarned - r.moneySpent), 1.0f);
    game::Level* level = game::LevelManager::Instance()->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(r.ballsScored, level->CurrentMainAdjective());
    EXPECT_GT(r.ballsScored, 0);
    EXPECT_GE(r.ballsSpawned, r.ballsScored);
    EXPECT_GT(r.peakLiveBalls, 20);

    // Given a third longer than the bot took, the player who only taps PLAY has not won, and has
    // bought nothing.
    const double botSeconds = r.seconds;
    game::Bot idle({.touch = false, .newcomer = false, .levels = 1, .startLevel = 1});
    ASSERT_NO_FATAL_FAILURE(Start(idle));
    Play(idle, botSeconds * 1.34 + 0.5);
    ASSERT_EQ(idle.Results().size(), 1u);
    EXPECT_FALSE(idle.Results()[0].won);
    EXPECT_EQ(SavedLevel(), 1);
    EXPECT_EQ(idle.Results()[0].gatesBought + idle.Results()[0].upgrades + idle.Results()[0].extraBalls, 0);
    EXPECT_EQ(idle.Results()[0].moneySpent, 0);
}

// The bot and the newcomer on level 7: the level goes through its chunks one after the other, and the
// chunk each player plays is the level's, entered soon after the level moved on to it. (Level 3's last
// chunk, 150 balls, can be won during the camera's glide to it, before anyone gets to play it.)
TEST_F(BotTest, BothPlayersFollowTheLevelChunkByChunk) {
    for (const bool newcomer : {false, true}) {
        SCOPED_TRACE(newcomer ? "newcomer" : "bot");
        game::Bot bot({.touch = true, .newcomer = newcomer, .levels = 1, .startLevel = 7});
        ASSERT_NO_FATAL_FAILURE(Start(bot));
        struct Entry {
            int chunk;
            double at;
        };
        std::vector<Entry> levelChunks, botChunks;
        Play(bot, 600.0, [&] {
            game::LevelManager* manager = game::LevelManager::Instance();
            game::Level* level = manager ? manager->CurrentLevel() : nullptr;
            if (!level || !InGame()) return;
            if (levelChunks.empty() || levelChunks.back().chunk != level->CurrentChunkIndex())
                levelChunks.push_back({level->CurrentChunkIndex(), engine->time().Elapsed()});
            if (bot.Chunk().Chunk() >= 0 &&
                (botChunks.empty() || botChunks.back().chunk != bot.Chunk().Chunk()))
                botChunks.push_back({bot.Chunk().Chunk(), bot.Chunk().Since()});
        });
        ASSERT_EQ(bot.Results().size(), 1u);
        ASSERT_TRUE(bot.Results()[0].won);
        const int chunks = static_cast<int>(game::LevelManager::Instance()->CurrentLevel()->chunks.size());
        ASSERT_GE(chunks, 2);
        ASSERT_EQ(levelChunks.size(), static_cast<size_t>(chunks));
        ASSERT_EQ(botChunks.size(), static_cast<size_t>(chunks));
        for (int i = 0; i < chunks; ++i) {
            EXPECT_EQ(levelChunks[i].chunk, i);
            EXPECT_EQ(botChunks[i].chunk, i);
            // The bot notices a new chunk once the camera has glided there, within a few seconds.
            EXPECT_GE(botChunks[i].at, levelChunks[i].at - 1e-6) << "chunk " << i;
            EXPECT_LT(botChunks[i].at, levelChunks[i].at + 3.0) << "chunk " << i;
        }
    }
}

TEST_F(BotTest, TheNewcomerFollowsEveryHintOfLevelOneAndDoesOnlyWhatTheyShowed) {
    game::Bot bot({.touch = true, .newcomer = true, .levels = 1, .startLevel = 1});
    ASSERT_NO_FATAL_FAILURE(Start(bot));
    Play(bot, 300.0);
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_TRUE(bot.Results()[0].won);
    const char* hints[] = {"UI/Game/Hints/Drag", "UI/Game/HUD/Buttons/Buy Gate",
                           "UI/Game/HUD/Buttons/Spawn Rate", "UI/Game/HUD/Buttons/Income",
                           "UI/Game/HUD/Buttons/Extra Ball"};
    for (const char* path : hints) {
        engine::GameObject* object = engine->Find(path);
        ASSERT_NE(object, nullptr) << path;
        kit::Hint* hint = object->GetComponent<kit::Hint>();
        ASSERT_NE(hint, nullptr) << path;
        EXPECT_FALSE(hint->IsToTeach()) << path << " was never followed";
    }

    // In order: the drag the finger shows, then each HUD button as it pulses; after that only what was
    // shown: a handle of each gate pulled in, and a button once shown bought again.
    std::vector<std::string> lessons, shownButtons;
    bool dragShown = false;
    for (const std::string& move : Moves()) {
        if (move.rfind("as the hint", 0) == 0) {
            dragShown = dragShown || move == "as the hint \"Drag\" shows";
            lessons.push_back(move);
        } else if (move.rfind("pull in gate", 0) == 0) {
            EXPECT_TRUE(dragShown) << move << " before the drag was shown";
        } else if (move.size() > 6 && move.ends_with(" again")) {
            const std::string button = move.substr(0, move.size() - 6);
            EXPECT_NE(std::find(shownButtons.begin(), shownButtons.end(), button), shownButtons.end())
                << move << " before its pulse showed it";
        } else {
            EXPECT_EQ(move.rfind("tap ", 0), 0u) << "nothing of the bot's search: " << move;
            shownButtons.push_back(move);
            lessons.push_back(move);
        }
    }
    EXPECT_EQ(lessons, (std::vector<std::string>{"as the hint \"Drag\" shows", "tap Buy Gate",
                                                 "tap Spawn Rate", "tap Income", "tap Extra Ball"}));
}

TEST_F(BotTest, TheNewcomerKeepsBuyingWhatAPulseShowedItOnceTheNextLevelHasReloadedTheScene) {
    // NEXT LEVEL reloads the Game scene: the buttons of level 1 are gone, and level 2's show no pulse
    // (the lessons were learnt), yet the newcomer remembers which buttons to buy again.
    game::Bot bot({.touch = true, .newcomer = true, .levels = 2, .startLevel = 1});
    ASSERT_NO_FATAL_FAILURE(Start(bot));
    size_t levelTwoFrom = 0;
    Play(bot, 600.0, [&] {
        if (levelTwoFrom == 0 && bot.Results().size() == 2) levelTwoFrom = log.Lines().size();
    });
    ASSERT_EQ(bot.Results().size(), 2u);
    EXPECT_TRUE(bot.Results()[1].won);
    ASSERT_GT(levelTwoFrom, 0u);
    int againInLevelTwo = 0;
    for (size_t i = levelTwoFrom; i < log.Lines().size(); ++i)
        againInLevelTwo += log.Lines()[i].text.find("Bot => tap") != std::string::npos &&
                           log.Lines()[i].text.ends_with(" again");
    EXPECT_GT(againInLevelTwo, 0);
    EXPECT_GT(bot.Results()[1].upgrades, 0);
}

// A one-chunk level of its own, played as level 1: walls, a ceiling, a shredder below, the tube at
// `tubeX`, a goal that needs 2000 balls (so the chunk outlasts the run) and `parts`; no gate spots.
json FixtureLevel(double tubeX, const json& parts) {
    auto box = [](const char* name, std::vector<double> at, std::vector<double> size) {
        return json{{"name", name},
                    {"layer", 10},
                    {"transform", {{"localPosition", at}}},
                    {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
    };
    json chunk = {
        {"name", "Chunk 1"},
        {"components",
         {{{"type", "LevelChunk"},
           {"focusPoint", "Level 1/Chunk 1/Focus"},
           {"chunkGoal", "Level 1/Chunk 1/Goal#Goal"},
           {"gateSpawnPoints", json::array()},
           {"giftSpawnPoints", json::array()}}}},
        {"children",
         {{{"name", "Focus"}, {"transform", {{"localPosition", {0, 1.5, 0}}}}},
          {{"name", "Tube"}, {"prefab", "Tube"}, {"transform", {{"localPosition", {tubeX, 3.55, 0}}}}},
          {{"name", "Goal"},
           {"prefab", "Goal"},
           {"transform", {{"localPosition", {0, -2.7, 0}}}},
           {"components", {{{"type", "Goal"}, {"maxHealth", 2000}}}}}}}};
    for (const json& part : parts) chunk["children"].push_back(part);
    return {{"name", "Level 1"},
            {"components",
             {{{"type", "Level"}, {"maxGatesInLevel", 4}, {"chunks", {"Level 1/Chunk 1#LevelChunk"}}}}},
            {"children",
             {box("Left Wall", {-3.15, -0.1, 0}, {0.3, 11, 1}),
              box("Right Wall", {3.15, -0.1, 0}, {0.3, 11, 1}), box("Ceiling", {0, 5.4, 0}, {6.6, 0.3, 1}),
              json::parse(R"({"name": "Shredder", "transform": {"localPosition": [0, -7.1, 0]}, "components":
                  [{"type": "BoxCollider", "isTrigger": true, "size": [16, 1, 2]}, {"type": "Shredder"}]})"),
              chunk}}};
}

TEST_F(BotTest, AFlexibleGateIsShortenedWhereTheStreamCrossesIt) {
    // The tube right of the gate's middle, the gate at its longest (x2).
    const std::string content = ContentWithLevelOne(
        FixtureLevel(0.9, {{{"name", "Flexible Gate 1"},
                            {"prefab", "FlexibleGate"},
                            {"transform", {{"localPosition", {0, 1.7, 0}}}},
                            {"components", {{{"type", "FlexibleGate"}, {"startLength", 3.0}}}}}}));
    game::Bot bot;
    ASSERT_NO_FATAL_FAILURE(Start(bot, content));
    Play(bot, 20.0);
    game::FlexibleGate* gate = engine->FindObjectOfType<game::FlexibleGate>();
    ASSERT_TRUE(gate && gate->rightHandle && gate->leftHandle);
    const float rx = gate->rightHandle->transform().LocalPosition().x;
    const float lx = gate->leftHandle->transform().LocalPosition().x;
    // The shortest gate multiplies by 6; its middle goes under the tube (0.9 right of the gate's).
    EXPECT_LT(rx - lx, 1.2f) << "right handle at " << rx << ", left at " << lx;
    EXPECT_NEAR((rx + lx) * 0.5f, 0.9f, 0.35f) << "right handle at " << rx << ", left at " << lx;
}

TEST_F(BotTest, ACornerThatThrowsTheBallsAwayIsTurnedToTheWayThatScores) {
    // One bounce corner under the tube, authored to throw the balls up to the left, over a pit that
    // destroys whatever falls beside the tube; thrown to the right they fall into the goal.
    const std::string content = ContentWithLevelOne(FixtureLevel(
        -2.0, {{{"name", "Corner"},
                {"prefab", "BounceCorner"},
                {"transform", {{"localPosition", {-2.0, 2.3, 0.0}}, {"localRotation", {0, 0, 135}}}}},
               json::parse(R"({"name": "Pit", "transform": {"localPosition": [-2.2, 0, 0]},
                "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1.9, 2, 2]},
                               {"type": "Shredder"}]})")}));
    auto play = [&](bool touch, double* turn) {
        game::Bot bot({.touch = touch, .newcomer = false, .levels = 0, .startLevel = 0});
        Start(bot, content);
        Play(bot, 45.0);
        game::BounceCorner* corner = engine->FindObjectOfType<game::BounceCorner>();
        *turn =
            corner ? std::fmod(engine::ToEuler(corner->transform().LocalRotation()).z + 360.0, 360.0) : -1.0;
        return bot.Results().empty() ? -1 : static_cast<int>(bot.Results()[0].ballsScored);
    };
    double botTurn = 0.0, idleTurn = 0.0;
    const int botScored = play(true, &botTurn), idleScored = play(false, &idleTurn);
    EXPECT_NEAR(idleTurn, 135.0, 1.0) << "nobody touched it";
    // Either way that throws to the right: down (315) or up (45).
    EXPECT_TRUE(std::abs(botTurn - 315.0) < 1.0 || std::abs(botTurn - 45.0) < 1.0) << botTurn;
    EXPECT_GT(botScored, 4 * std::max(idleScored, 1)) << botScored << " against " << idleScored;
}

TEST_F(BotTest, TheNewcomerPullsInTheHandleTheStreamMissesOnEveryGate) {
    // Two gates one over the other, the tube right of their middles: the drag's finger shows the
    // first gate's left handle pulled in, and the newcomer pulls the other gate the same way, so both
    // keep the stream.
    auto gate = [](const char* name, double y) {
        return json{
            {"name", name}, {"prefab", "FlexibleGate"}, {"transform", {{"localPosition", {0, y, 0}}}}};
    };
    const std::string content =
        ContentWithLevelOne(FixtureLevel(0.9, {gate("Flexible Gate 1", 1.7), gate("Flexible Gate 2", 0.4)}));
    game::Bot newcomer({.touch = true, .newcomer = true, .levels = 0, .startLevel = 0});
    ASSERT_NO_FATAL_FAILURE(Start(newcomer, content));
    Play(newcomer, 10.0);
    const std::vector<std::string> moves = Moves();
    EXPECT_NE(std::find(moves.begin(), moves.end(), "as the hint \"Drag\" shows"), moves.end());
    const auto gates = engine->FindObjectsOfType<game::FlexibleGate>();
    ASSERT_EQ(gates.size(), 2u);
    for (const game::FlexibleGate* g : gates) {
        ASSERT_TRUE(g->rightHandle && g->leftHandle);
        // Both start at the gate's full length, 1.1 each side of its middle.
        const float rx = g->rightHandle->transform().LocalPosition().x;
        const float lx = g->leftHandle->transform().LocalPosition().x;
        EXPECT_NEAR(rx, 1.1f, 0.05f) << g->gameObject().Name() << ": the handle on the stream's side stays";
        EXPECT_GT(lx, -0.6f) << g->gameObject().Name() << ": the far one is pulled in";
    }
}

}  // namespace
