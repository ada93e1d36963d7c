// The Game scene as a player's build runs it and as the desktop build does: the developer's tools (the
// shortcut keys, Settings > DEVELOPER) exist only in the second.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchInput.h"
#include "game/ballsystem/BallManager.h"
#include "game/gatesystem/GatesManager.h"
#include "kit/modules/gameloop/GameManager.h"
#include "kit/ui/MenuManager.h"
#include "support/GameRuntime.h"

namespace {

// Runs the Game scene once with the developer tools left out and once with them offered, and
// expects each tool to work only in the second run. SetUp starts the runtime with the test
// parameter as the option and loads the scene; Keys then plays shortcuts through the touch input.
// The test is one continuous game from start to win, so its steps depend on the state left by
// those before and can't be reordered freely.
class DeveloperToolsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::RuntimeOptions options;
        options.developerTools = GetParam();
        engine = StartGameRuntime(options);
        ASSERT_NE(engine->GetSystem<engine::SceneManager>()->LoadScene("Game"), nullptr);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    // All the keys go down before the frame is stepped, so a chord such as Left Shift + S is seen
    // held together. The second frame runs with them released, so the next call begins from keys
    // that are up.
    void Keys(std::initializer_list<const char*> keys) {
        auto* input = engine->GetSystem<engine::TouchInput>();
        for (const char* k : keys) input->InjectKey(k, true);
        Frames(1);
        for (const char* k : keys) input->InjectKey(k, false);
        Frames(1);
    }
    std::unique_ptr<engine::Engine> engine;
};

TEST_P(DeveloperToolsTest, ShortcutsAndTheDeveloperMenuExistOnlyWhereOffered) {
    const bool offered = GetParam();
    auto* game = kit::GameManager::Instance();
    ASSERT_TRUE(game);
    Keys({"LeftShift", "S"});
    EXPECT_EQ(game->IsGameOn().Value(), offered) << "Left Shift + S starts";
    // Without the shortcut the game is started by call, so the keys below are tried in a running
    // game in both runs.
    if (!offered) {
        ASSERT_TRUE(game->StartGame());
    }
    Frames(30);

    auto* gates = game::GatesManager::Instance();
    ASSERT_TRUE(gates);
    const size_t before = gates->AllGates().size();
    Keys({"G"});
    EXPECT_EQ(gates->AllGates().size(), before + (offered ? 1 : 0)) << "G buys a gate";

    auto* balls = engine->FindObjectOfType<game::BallManager>();
    const size_t inPlay = balls->AllBalls().size();
    Keys({"Space"});
    Frames(40);  // the tube's launch animation
    // One extra ball doesn't count as a launch: from 3 in play, 4 still reads as none and 5 is the
    // least that passes when offered.
    EXPECT_EQ(balls->AllBalls().size() > inPlay + 1, offered) << "Space launches a ball";

    kit::MenuManager::Instance()->TryOpen("Settings", false);
    Frames(2);
    engine::GameObject* developer = engine->Find("UI/Settings/Panel/Developer");
    engine::GameObject* done = engine->Find("UI/Settings/Panel/Done");
    // Guards the next check: a missing Developer entry means something only if the menu around it
    // was found.
    ASSERT_TRUE(done) << "the settings menu is open";
    EXPECT_EQ(developer != nullptr, offered) << "Settings > DEVELOPER";
    kit::MenuManager::Instance()->TryClose("Settings", false);
    Frames(2);

    Keys({"LeftShift", "W"});
    EXPECT_EQ(game->CurrentGameState().Value() == kit::GameState::Win, offered) << "Left Shift + W wins";
}

INSTANTIATE_TEST_SUITE_P(PlayersBuildAndDesktop, DeveloperToolsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             // Becomes the suffix of the test's name, which googletest requires to
                             // be unique and made of letters, digits or underscores.
                             return p.param ? "Offered" : "LeftOut";
                         });

}  // namespace
