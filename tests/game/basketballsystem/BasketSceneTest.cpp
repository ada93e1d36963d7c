// The staged "Basket" scene of the game's content: the thrower picks a ball every two seconds, carries
// it on its swaying hand and throws it at the hoop, which counts each ball that drops through once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/ballsystem/Ball.h"
#include "game/basketballsystem/Basket.h"
#include "game/basketballsystem/BasketSpawner.h"
#include "tests/game/ContentSceneTest.h"

namespace {

class BasketSceneTest : public gametest::ContentSceneTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(LoadContentScene("Basket"));
        basket = engine->FindObjectOfType<game::Basket>();
        spawner = engine->FindObjectOfType<game::BasketSpawner>();
        ASSERT_TRUE(basket && spawner);
    }
    game::Basket* basket = nullptr;
    game::BasketSpawner* spawner = nullptr;
};

TEST_F(BasketSceneTest, ThrownBallsDropThroughTheHoopAndEachCountsOnce) {
    EXPECT_FALSE(log.Contains("rror")) << "the scene loads cleanly";
    ASSERT_NE(basket->text.Get(), nullptr);
    EXPECT_EQ(basket->text->text, "0/10");

    // Between the pick (0.2 s into each throw) and the release (1.4 s) the ball rides on the hand.
    Frames(59);
    game::Ball* held = spawner->HeldBall();
    ASSERT_NE(held, nullptr);
    const engine::Vector3 hand = spawner->spawnPoint->transform().Position();
    Frames(15);
    ASSERT_EQ(spawner->HeldBall(), held);
    EXPECT_GT(glm::length(spawner->spawnPoint->transform().Position() - hand), 0.02f) << "the hand sways";
    EXPECT_LT(glm::length(held->transform().Position() - spawner->spawnPoint->transform().Position()), 1e-4f);

    Frames(20 * 60);  // ten throws
    const int scored = basket->maxHealth - basket->CurrentHealth();
    EXPECT_GE(scored, 4) << "most throws drop through the hoop";
    EXPECT_LE(scored, 10) << "no more than one count per throw";
    EXPECT_EQ(basket->text->text, std::to_string(scored) + "/10");
    const std::set<int32_t> distinct(basket->BallsScored().begin(), basket->BallsScored().end());
    EXPECT_EQ(static_cast<int>(distinct.size()), scored);
}

TEST_F(BasketSceneTest, KeysAAndHBurstTheMoodParticlesOverTheHoop) {
    auto& input = *engine->GetSystem<engine::TouchInput>();
    EXPECT_FALSE(spawner->angryParticle->IsPlaying());
    input.InjectKey("A", true);
    Frames(1);
    // A is let go before H is pressed, so each burst answers to its own key.
    input.InjectKey("A", false);
    EXPECT_TRUE(spawner->angryParticle->IsPlaying());
    EXPECT_FALSE(spawner->happyParticle->IsPlaying());
    input.InjectKey("H", true);
    Frames(1);
    EXPECT_TRUE(spawner->happyParticle->IsPlaying());
}

}  // namespace
