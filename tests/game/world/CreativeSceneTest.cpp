// Staged scenes: the gates set themselves up without a level, and the "Creative" scene of the game's
// content aims, shoots and multiplies as a recording needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Platform.h"
#include "game/ballsystem/BallManager.h"
#include "game/creatives/AimSpawner.h"
#include "game/world/CreativeScene.h"
#include "kit/modules/creative/CreativePointer.h"
#include "tests/game/BallWorld.h"
#include "tests/game/ContentSceneTest.h"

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

class CreativeContentTest : public gametest::ContentSceneTest {
protected:
    void SetUp() override { LoadContentScene("Creative"); }
    engine::Vector2 ScreenOf(const Vector3& world) {
        return engine::Vector2(engine::Camera::Main(*engine)->WorldToScreenPoint(world));
    }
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

TEST_F(CreativeContentTest, ThePathPreviewShowsWhereTheShotBallFlies) {
    // With the gates out of the way the shot flies free until it reaches the goal.
    for (game::FlexibleGate* gate : engine->FindObjectsOfType<game::FlexibleGate>())
        gate->gameObject().SetActive(false);
    auto* cannon = engine->FindObjectOfType<game::AimSpawner>();
    auto* goal = engine->FindObjectOfType<game::Goal>();
    auto* balls = game::BallManager::Instance();
    ASSERT_TRUE(cannon && goal && balls);
    Frames(40);

    // A pull of about 1.6 units: the shot's speed (8.1) is above the preview's least, so both agree.
    const Vector3 at = cannon->transform().Position();
    auto& input = *engine->GetSystem<engine::TouchInput>();
    input.InjectFingerDown(0, ScreenOf(at));
    Frames(1);
    input.InjectFingerMove(0, ScreenOf(at + Vector3(-0.6f, 1.5f, 0)));
    Frames(10);
    const std::vector<Vector3> preview = cannon->PreviewPoints();
    ASSERT_GE(preview.size(), 2u);
    input.InjectFingerUp(0, ScreenOf(at + Vector3(-0.6f, 1.5f, 0)));
    for (int i = 0; i < 60 && balls->AllBalls().empty(); ++i) Frames(1);
    ASSERT_EQ(balls->AllBalls().size(), 1u) << "the Shoot animation fired one ball";
    game::Ball* ball = balls->AllBalls().front();

    // Every place the ball passes lies on the previewed line (the preview takes gravity in steps five
    // times the world's, so it runs a little low the longer the flight).
    const float goalTop = goal->transform().Position().y + 0.6f;
    float worst = 0.0f, travelled = 0.0f;
    for (int frame = 0; frame < 180 && ball->transform().Position().y > goalTop; ++frame) {
        const Vector3 p = ball->transform().Position();
        float nearest = 1e9f;
        for (size_t k = 0; k < preview.size(); ++k) {
            const Vector3 a = k == 0 ? cannon->spawnPoint->transform().Position() : preview[k - 1];
            const Vector3 b = preview[k];
            const float t = engine::Clamp01(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-9f));
            nearest = std::min(nearest, glm::length(p - (a + (b - a) * t)));
        }
        worst = std::max(worst, nearest);
        travelled = glm::length(p - at);
        Frames(1);
    }
    EXPECT_GT(travelled, 3.0f) << "the ball flew across the stage, not a few centimetres";
    EXPECT_LT(worst, 0.15f) << "the ball left the previewed path";
}

}  // namespace
