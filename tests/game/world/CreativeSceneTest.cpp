// Staged scenes: the gates set themselves up without a level, and the "Creative" scene of the game's
// content aims, shoots and multiplies as a recording needs.
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/runtime/Runtime.h"
#include "game/RegisterGameTypes.h"
#include "game/creatives/AimSpawner.h"
#include "game/world/CreativeScene.h"
#include "kit/RegisterKitTypes.h"
#include "kit/modules/creative/CreativePointer.h"
#include "tests/game/BallWorld.h"

namespace {

using engine::Vector3;

class CreativeSceneTest : public balltest::BallWorld {};

TEST_F(CreativeSceneTest, EveryActiveGateOfTheSceneIsSetUpBeforeTheFirstFrame) {
    game::FlexibleGate* on = AddFlexibleGate({0, 0, 0}, 2.0f, false);
    game::FlexibleGate* off = AddFlexibleGate({0, 2, 0}, 2.0f, false);
    off->gameObject().SetActive(false);
    engine.BeginBuild();
    auto* stage = engine.CreateObject("Stage")->AddComponent<game::CreativeScene>();
    stage->useTube = true;
    engine.EndBuild();
    EXPECT_FALSE(on->IsInitialized()) << "not before the first frame";
    Step();
    EXPECT_TRUE(on->IsInitialized());
    EXPECT_TRUE(on->spawnPoint->ActiveSelf()) << "with its exit tube";
    EXPECT_FALSE(off->IsInitialized());
}

class CreativeContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        kit::RegisterKitTypes();
        game::RegisterGameTypes();
        engine = std::make_unique<engine::Engine>();
        engine::RuntimeOptions options;
        options.contentDir = BALLSTREAM_SOURCE_DIR "/content";
        engine::InstallRuntime(*engine, options);
        ASSERT_NE(engine->GetSystem<engine::SceneManager>()->LoadScene("Creative"), nullptr);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
    }
    engine::Vector2 ScreenOf(const Vector3& world) {
        return engine::Vector2(engine::Camera::Main(*engine)->WorldToScreenPoint(world));
    }
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(CreativeContentTest, TheCannonShootsThroughTheGateRowIntoTheGoal) {
    EXPECT_FALSE(log.Contains("rror")) << "the scene loads cleanly";
    EXPECT_NE(engine->FindObjectOfType<kit::CreativePointer>(), nullptr);
    EXPECT_FALSE(engine->platform().CursorVisible()) << "the on-screen pointer stands in for the cursor";
    auto gates = engine->FindObjectsOfType<game::FlexibleGate>();
    ASSERT_GE(gates.size(), 3u) << "a row of gates";
    for (game::FlexibleGate* gate : gates) EXPECT_TRUE(gate->IsInitialized());
    auto* cannon = engine->FindObjectOfType<game::AimSpawner>();
    ASSERT_NE(cannon, nullptr);
    auto* goal = engine->FindObjectOfType<game::Goal>();
    ASSERT_NE(goal, nullptr);
    Frames(40);  // the first display ball reaches the barrel

    // Pull back up and to the left of the cannon, let go: a ball flies down and to the right.
    const Vector3 at = cannon->transform().Position();
    auto& input = *engine->GetSystem<engine::TouchInput>();
    input.InjectFingerDown(0, ScreenOf(at));
    Frames(1);
    for (int i = 1; i <= 10; ++i) {
        input.InjectFingerMove(0, ScreenOf(at + Vector3(-0.08f * i, 0.12f * i, 0)));
        Frames(1);
    }
    ASSERT_FALSE(cannon->PreviewPoints().empty());
    input.InjectFingerUp(0, ScreenOf(at + Vector3(-0.8f, 1.2f, 0)));
    Frames(30);
    EXPECT_EQ(cannon->SpawnedBullets(), 1) << "the Shoot animation fired";
    const int health = goal->CurrentHealth();
    Frames(240);
    EXPECT_LT(goal->CurrentHealth(), health - 1) << "more than one ball scored: the gate multiplied the shot";
}

}  // namespace
