// Baskets count each distinct ball once toward their target; the basket spawner holds a ball at its
// spawn point and throws it; keys A and H play the mood particles.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/basketballsystem/Basket.h"
#include "game/basketballsystem/BasketSpawner.h"
#include "game/ui/Bar.h"
#include "tests/game/BallWorld.h"

namespace {

using engine::Vector3;

// Tests drop balls from 0.6 above a basket with a downward push and step 40 frames, long enough to
// cross its trigger. They then read the result from the basket's health, label and bar, which are
// three views of the same count.
class BasketTest : public balltest::BallWorld {
protected:
    // A basket at `at`: a thin trigger ring balls fall through, a label, a bar and a "Score" state.
    game::Basket* AddBasket(const Vector3& at, int32_t required = 30) {
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Basket");
        g->transform().SetPosition(at);
        auto* trigger = g->AddComponent<engine::BoxCollider>();
        trigger->isTrigger = true;
        // Only 0.2 thick, so the trigger reaches 0.1 above and below the basket's position and a
        // ball starting 0.6 above is clear of it.
        trigger->size = {1.2f, 0.2f, 1.0f};
        auto* basket = g->AddComponent<game::Basket>();
        // The target is stored as health, and the count is maxHealth minus the current health: 30
        // with 29 left reads "1/30".
        basket->maxHealth = required;
        // The label is a child of the basket here; the test that removes the UI swaps in one that
        // lives under another object.
        basket->text = engine.CreateObject("Label", &g->transform())->AddComponent<engine::Text>();
        basket->bar = g->AddComponent<game::Bar>();
        basket->animator = g->AddComponent<engine::Animator>();
        basket->animator->AddState("Idle", 1.0f, true);
        // Falls back to "Idle" by itself, so a test looking for "Score" has to check soon after
        // the ball goes through.
        basket->animator->AddState("Score", 0.5f).nextState = "Idle";
        basket->animator->defaultState = "Idle";
        engine.EndBuild();
        return basket;
    }
    // Reads through the label, so it can't be used once the label has been destroyed; that test
    // reads CurrentHealth instead.
    std::string Label(game::Basket* b) const { return b->text->text; }
    // Drops a ball from just above the basket and waits until it has gone through.
    void DropThrough(game::Ball* ball, const Vector3& basketAt) {
        ball->transform().SetPosition(basketAt + Vector3(0, 0.6f, 0));
        ball->AddForce({0, -3, 0});
        Step(40);
    }
};

// The label and bar live in the UI, which may go before the basket: the basket counts on without them.
TEST_F(BasketTest, ABasketWhoseLabelAndBarAreGoneStillCounts) {
    game::Basket* basket = AddBasket({0, 0, 0});
    engine::GameObject* ui = engine.CreateObject("UI");
    basket->text = engine.CreateObject("Label", &ui->transform())->AddComponent<engine::Text>();
    basket->bar = ui->AddComponent<game::Bar>();
    engine.Destroy(ui);
    Step(2);  // gone, memory and all, at the end of the frame
    // These references turn false when their target is destroyed, which lets the basket's owner
    // tell a missing label or bar from a live one.
    EXPECT_FALSE(basket->text);
    EXPECT_FALSE(basket->bar);
    Spawn({0, 0.6f, 0}, {0, -3, 0});
    Step(40);
    EXPECT_EQ(basket->CurrentHealth(), 29);
}

TEST_F(BasketTest, ABallCountsOnceHoweverOftenItDropsThrough) {
    game::Basket* basket = AddBasket({0, 0, 0});
    EXPECT_EQ(Label(basket), "0/30");
    EXPECT_FLOAT_EQ(basket->bar->CurrentValue(), 0.0f);
    game::Ball* ball = Spawn({0, 0.6f, 0}, {0, -3, 0});
    Step(40);
    EXPECT_EQ(Label(basket), "1/30");
    EXPECT_EQ(basket->CurrentHealth(), 29);
    EXPECT_NEAR(basket->bar->CurrentValue(), 1.0f / 30.0f, 1e-6f);
    EXPECT_TRUE(basket->animator->IsInState("Score"));
    EXPECT_FLOAT_EQ(ball->body->transform().LocalScale().x, 1.25f) << "the ball's basket feedback";
    EXPECT_FLOAT_EQ(basket->text->transform().LocalScale().x, 1.0f) << "the punch ends where it began";

    // The same ball passes twice more. BallsScored keeps one entry for it, so neither the label
    // nor the health moves again.
    DropThrough(ball, {0, 0, 0});
    DropThrough(ball, {0, 0, 0});
    EXPECT_EQ(Label(basket), "1/30");
    EXPECT_EQ(basket->BallsScored().size(), 1u);

    // Only objects tagged "Ball" count, even when a Ball is on them.
    game::Ball* untagged = Spawn({3, 3, 0});
    untagged->gameObject().SetTag("Untagged");
    DropThrough(untagged, {0, 0, 0});
    // Confirms that the ball came out below the basket, so an unchanged count can't be put down to
    // a ball that stayed above it.
    ASSERT_LT(untagged->transform().Position().y, -0.5f) << "it fell through";
    EXPECT_EQ(basket->CurrentHealth(), 29);
}

TEST_F(BasketTest, CountingGoesOnPastTheTarget) {
    game::Basket* basket = AddBasket({0, 0, 0}, 3);
    // Each pass uses a new ball, so all four count: health goes 3, 2, 1, 0, -1. The label then
    // shows 3 - (-1) = 4, while the bar's 4/3 is held at 1.
    for (int i = 0; i < 4; ++i) {
        Spawn({0, 0.6f, 0}, {0, -3, 0});
        Step(40);
    }
    EXPECT_EQ(Label(basket), "4/3");
    EXPECT_EQ(basket->CurrentHealth(), -1);
    EXPECT_FLOAT_EQ(basket->bar->CurrentValue(), 1.0f) << "the bar stops full";
}

TEST_F(BasketTest, TheLabelPunchesAtEveryChange) {
    game::Basket* basket = AddBasket({0, 0, 0});
    // Changes the health without any ball, so the punch seen here comes from the change alone.
    basket->Damage();
    // Five frames land in the middle of the punch; the thirty that follow let it finish and return
    // the scale to exactly 1.
    Step(5);
    EXPECT_NE(basket->text->transform().LocalScale().x, 1.0f);
    Step(30);
    EXPECT_FLOAT_EQ(basket->text->transform().LocalScale().x, 1.0f);
    basket->SetCurrentHealth(basket->CurrentHealth());
    Step(5);
    EXPECT_FLOAT_EQ(basket->text->transform().LocalScale().x, 1.0f) << "an equal value changes nothing";
}

TEST_F(BasketTest, APickedBallFollowsTheSpawnPointUntilReleased) {
    engine.BeginBuild();
    engine::GameObject* g = engine.CreateObject("Spawner");
    auto* spawner = g->AddComponent<game::BasketSpawner>();
    spawner->spawnPoint = engine.CreateObject("Hand", &g->transform());
    // A z of 0.5 puts the hand off the play plane, so that the return to z = 0 on release can be
    // observed.
    spawner->spawnPoint->transform().SetPosition({-1, 2, 0.5f});
    spawner->startForce = {2, 4, 0};
    engine.EndBuild();

    spawner->Spawn();  // nothing held: nothing thrown
    EXPECT_EQ(InPlay(), 0u);
    spawner->Pick();
    game::Ball* ball = spawner->HeldBall();
    ASSERT_NE(ball, nullptr);
    // A ball left to physics would have fallen during these frames; staying at y = 2 shows that it
    // is held.
    Step(20);
    EXPECT_NEAR(ball->transform().Position().y, 2.0f, 1e-4f) << "held out of physics";
    spawner->spawnPoint->transform().SetPosition({1, 3, 0.5f});
    Step(5);
    EXPECT_NEAR(ball->transform().Position().x, 1.0f, 1e-4f) << "it travels with the spawn point";
    EXPECT_NEAR(ball->transform().Position().y, 3.0f, 1e-4f);

    // Release detaches the ball, moves it to the play plane and gives it startForce in the same
    // call. No frame has run before the checks, so the velocity can be compared exactly, before
    // gravity changes it.
    spawner->Spawn();
    EXPECT_EQ(ball->transform().Parent(), nullptr);
    EXPECT_FLOAT_EQ(ball->transform().Position().z, 0.0f) << "back on the play plane";
    EXPECT_EQ(ball->GetVelocity(), Vector3(2, 4, 0));
    Step(50);
    // The ball left from x = 1, so passing 1.5 shows that it moves on its own velocity, no longer
    // with the hand.
    EXPECT_GT(ball->transform().Position().x, 1.5f);
    EXPECT_LT(ball->GetVelocity().y, 4.0f) << "falling again";
    EXPECT_EQ(spawner->HeldBall(), nullptr);
}

TEST_F(BasketTest, KeysAAndHPlayTheMoodParticles) {
    engine.BeginBuild();
    engine::GameObject* g = engine.CreateObject("Spawner");
    auto* spawner = g->AddComponent<game::BasketSpawner>();
    spawner->angryParticle = engine.CreateObject("Angry")->AddComponent<engine::ParticleSystem>();
    spawner->happyParticle = engine.CreateObject("Happy")->AddComponent<engine::ParticleSystem>();
    // Both are switched off before EndBuild, so that neither system is already playing when the
    // keys are tested.
    spawner->angryParticle->playOnAwake = false;
    spawner->happyParticle->playOnAwake = false;
    engine.EndBuild();
    input->InjectKey("A", true);
    Step();
    input->InjectKey("A", false);
    EXPECT_TRUE(spawner->angryParticle->IsPlaying());
    EXPECT_FALSE(spawner->happyParticle->IsPlaying());
    input->InjectKey("H", true);
    Step();
    EXPECT_TRUE(spawner->happyParticle->IsPlaying());
}

}  // namespace
