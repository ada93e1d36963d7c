// Gifts: ball contacts wear them down and the last one breaks them for a seeded random reward; the
// gift manager spawns one at a time on an interval of play from level 2 on, and a chunk change
// starts the interval again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/AssetStore.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/save/SaveFile.h"
#include "engine/save/SaveStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/WorldText.h"
#include "game/RegisterGameTypes.h"
#include "game/ShopWorld.h"
#include "game/world/Gift.h"
#include "game/world/GiftManager.h"
#include "kit/RegisterKitTypes.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/wallet/Wallet.h"

namespace {

using engine::Vector3;
using game::Gift;
using game::GiftManager;

// Tests either place a gift by hand with PlaceGift, or let a GiftManager spawn one inside a level
// that PlayLevel builds. ShopWorld supplies the engine, the prefab store, the wallet money and the
// ball helpers that both routes use.
class GiftTest : public balltest::ShopWorld {
protected:
    GiftTest() { kit::RegisterKitTypes(); }

    // The content's gift at `at`, paying into the test's wallet, with its first frame run.
    Gift* PlaceGift(const Vector3& at, int32_t health) {
        engine::GameObject* g = store->LoadPrefab("Gift")->Instantiate(at, engine::IdentityRotation());
        Gift* gift = g->GetComponent<Gift>();
        // Both fields are set before the first Step, so the gift's first-frame work already sees
        // them; a startHealth of 3 reads back as CurrentHealth 3 and the label "3".
        gift->startHealth = health;
        gift->wallet = &money;
        Step();
        return gift;
    }
    // Drops a ball onto the gift and takes it away once it has touched.
    void Hit(Gift* gift) {
        // The drop is judged against the health at entry, so Hit works at whatever health the gift
        // has reached.
        const int32_t before = gift->CurrentHealth();
        game::Ball* ball = Spawn(gift->transform().Position() + Vector3(0, 1.0f, 0), {0, -4, 0});
        // A fatal assertion returns from Hit alone: after a miss the ball stays in the world and
        // the calling test carries on with its own checks.
        ASSERT_TRUE(StepUntil([&] { return gift->CurrentHealth() < before; }, 1.0f)) << "the ball missed";
        // The ball goes as soon as one contact has counted, so a bounce cannot take off a second
        // point and each Hit costs exactly one.
        manager->DestroyBall(ball);
    }
    // The level index the progress module reads, as the save holds it.
    void Progress(int levelIndex) {
        // The index is stored before the module is created and set up, so it is already in place
        // whenever the module reads it.
        engine::SaveStore::SaveInt(kit::LevelsManager::CurrentLevelIndexStoreKey, levelIndex);
        auto* progress = engine.CreateObject("Levels")->AddComponent<kit::LevelsManager>();
        progress->Setup(nullptr);
    }
    // A level of two chunks with two gift points each, its manager and the gift manager, as the game
    // scene makes them; the game is started.
    GiftManager* PlayLevel(int levelIndex) {
        Progress(levelIndex);
        level = BuildLevel({50, 50});
        for (game::LevelChunk* chunk : level->chunks)
            for (float x : {-1.5f, 1.5f}) {
                // Each point is a child of its chunk, placed 1.5 to either side and 1 below the
                // chunk's position, and it is listed on the chunk, where OnAPointOf looks for it.
                engine::GameObject* p = engine.CreateObject("Gift Point", &chunk->transform());
                p->transform().SetPosition(chunk->transform().Position() + Vector3(x, -1.0f, 0));
                chunk->giftSpawnPoints.push_back(p);
            }
        AddLevelManager(level);
        // The build bracket holds back the component's creation until giftPrefabs is filled.
        engine.BeginBuild();
        GiftManager* gifts = engine.CreateObject("Gifts")->AddComponent<GiftManager>();
        gifts->giftPrefabs = {store->LoadPrefab("Gift")};
        engine.EndBuild();
        // The manager gets one frame before play starts, so the intervals measured by the tests
        // run from StartGame.
        Step();
        game->StartGame();
        return gifts;
    }
    // Seconds of game time until the manager tracks a gift (or `limit` passes).
    float SecondsToGift(GiftManager* gifts, float limit) {
        // The check comes before the step, so an already tracked gift gives 0. Without a gift the
        // result is at least `limit`, which is how a caller recognises that none came.
        float t = 0.0f;
        while (!gifts->CurrentGift() && t < limit) {
            Step();
            t += kStep;
        }
        return t;
    }
    // Which of the two points is used is left open; lying within 1e-4 of either one counts.
    bool OnAPointOf(Gift* gift, game::LevelChunk* chunk) {
        for (engine::GameObject* p : chunk->giftSpawnPoints)
            if (glm::length(p->transform().Position() - gift->transform().Position()) < 1e-4f) return true;
        return false;
    }

    // Set by PlayLevel; it stays null in the tests that place their gifts by hand.
    game::Level* level = nullptr;
};

TEST_F(GiftTest, EveryBallContactTakesOneOffAndTheLastBreaksTheGiftForItsReward) {
    Gift* gift = PlaceGift({0, 0, 0}, 3);
    EXPECT_EQ(gift->CurrentHealth(), 3);
    EXPECT_EQ(gift->healthText->text, "3");
    std::vector<int32_t> seen;
    int died = 0;
    // The handlers are added after the gift's first frame, so `seen` holds only the changes made
    // by hits: 2, 1, 0, without the starting 3.
    gift->OnHealth.Add([&](int32_t h) { seen.push_back(h); });
    gift->OnDie.Add([&] { ++died; });
    Hit(gift);
    Hit(gift);
    EXPECT_EQ(gift->healthText->text, "1");
    EXPECT_TRUE(gift->body->ActiveSelf());
    EXPECT_EQ(died, 0);
    Hit(gift);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(died, 1);
    EXPECT_FALSE(gift->body->ActiveSelf());
    EXPECT_FALSE(gift->col->Enabled()) << "no further hits";
    EXPECT_TRUE(gift->IsAlive()) << "the object stays, hidden, where it was";
    // The bounds are the prefab's own, as this test sets no range: 20 is possible and 44 is the
    // highest reward.
    EXPECT_GE(gift->Reward(), 20);
    EXPECT_LT(gift->Reward(), 45);
    EXPECT_FLOAT_EQ(money.CurrentAmount(), static_cast<float>(gift->Reward()));
    bool shown = false;
    // The test has no handle on the floating text, so it searches every WorldText for the exact
    // reward string.
    for (engine::WorldText* t : engine.FindObjectsOfType<engine::WorldText>())
        shown = shown || t->text == "+" + std::to_string(gift->Reward());
    EXPECT_TRUE(shown) << "a floating \"+N\"";
    EXPECT_EQ(TakeMessage(), "Gift opened! +" + std::to_string(gift->Reward())) << "and a notification";

    // A ball falling where the broken gift was passes through.
    game::Ball* ball = Spawn({0, 1.0f, 0}, {0, -4, 0});
    // The ball starts 1 above the gift's position and must end more than 1 below it, which it
    // could not do if the disabled collider still stopped it.
    Step(60);
    EXPECT_LT(ball->transform().Position().y, -1.0f);
    EXPECT_EQ(died, 1);
}

TEST_F(GiftTest, AGiftInAHeapBreaksOnceWhenManyBallsTouchItInOneStep) {
    gravity = false;
    Gift* gift = PlaceGift({0, 0, 0}, 2);
    int died = 0;
    std::vector<int32_t> seen;
    gift->OnDie.Add([&] { ++died; });
    gift->OnHealth.Add([&](int32_t h) { seen.push_back(h); });
    // Eight balls all around the box, moving in: every contact begins in the same physics step, more
    // of them than the gift has health.
    for (const Vector3& dir : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0), Vector3(0, -1, 0),
                               Vector3(1, 1, 0), Vector3(-1, 1, 0), Vector3(1, -1, 0), Vector3(-1, -1, 0)}) {
        // 0.02 off a face or a corner of the 0.9 box (ball radius 0.15), closing at 4 a second.
        const Vector3 in = -glm::normalize(dir);
        Spawn(dir * 0.45f - in * 0.17f, in * 4.0f);
    }
    Step();
    ASSERT_TRUE(StepUntil([&] { return died > 0; }, 0.1f)) << "the heap broke the gift";
    Step(10);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0})) << "the health stops at 0";
    EXPECT_FLOAT_EQ(money.CurrentAmount(), static_cast<float>(gift->Reward())) << "one reward";
    gift->SetCurrentHealth(-3);
    EXPECT_EQ(died, 1) << "a broken gift never breaks again";
    EXPECT_FLOAT_EQ(money.CurrentAmount(), static_cast<float>(gift->Reward()));
}

TEST_F(GiftTest, AGiftOfOneBreaksOnTheFirstContactAndStillPunchesItsHiddenBody) {
    Gift* gift = PlaceGift({0, 0, 0}, 1);
    Hit(gift);
    EXPECT_FALSE(gift->body->ActiveSelf());
    // The punch tween runs on the body's transform even though the body was hidden by the same
    // contact.
    EXPECT_TRUE(engine.GetSystem<engine::TweenEngine>()->IsTweening(gift->body->transform()));
    // Something that is not a ball wears nothing down.
    Gift* other = PlaceGift({3, 0, 0}, 5);
    game::Ball* ball = Spawn({3, 1.0f, 0}, {0, -4, 0});
    // It is still a Ball object on the same path as in Hit; only the tag differs, so the tag
    // decides whether a contact counts.
    ball->gameObject().SetTag("Untagged");
    Step(40);
    EXPECT_EQ(other->CurrentHealth(), 5);
}

TEST_F(GiftTest, TheRewardIsDrawnFromTheLowestUpToButNotIncludingTheBound) {
    std::set<int32_t> rewards;
    // With three possible values, 300 draws make it practically impossible for one to be missed by
    // chance.
    for (int i = 0; i < 300; ++i) {
        Gift* gift = PlaceGift({0, 0, 0}, 1);
        // The range is replaced after the gift's first frame and still applies, because the reward
        // is drawn when the gift breaks.
        gift->amountToAdd = {20, 23};
        // Setting the health to 0 breaks the gift directly, with no ball or contact needed.
        gift->SetCurrentHealth(0);
        rewards.insert(gift->Reward());
        engine.DestroyImmediate(&gift->gameObject());
    }
    EXPECT_EQ(rewards, (std::set<int32_t>{20, 21, 22})) << "every value in range, never the bound";

    // The same seed draws the same reward.
    std::vector<int32_t> draws;
    for (int round = 0; round < 2; ++round) {
        // Reseeding at the start of each round makes draws 0 to 4 and draws 5 to 9 start from the
        // same random state; both rounds then do identical work between draws.
        engine.random().SetSeed(42);
        for (int i = 0; i < 5; ++i) {
            Gift* gift = PlaceGift({0, 0, 0}, 1);
            gift->SetCurrentHealth(0);
            draws.push_back(gift->Reward());
            engine.DestroyImmediate(&gift->gameObject());
        }
    }
    EXPECT_EQ(std::vector<int32_t>(draws.begin(), draws.begin() + 5),
              std::vector<int32_t>(draws.begin() + 5, draws.end()));
}

TEST_F(GiftTest, TheVanishAnimationHidesTheBodyOncePlayedThrough) {
    Gift* gift = PlaceGift({0, 0, 0}, 5);
    engine.BeginBuild();
    auto* animator = engine.CreateObject("Animator", &gift->transform())->AddComponent<engine::Animator>();
    engine::AnimatorState& vanish = animator->AddState("Vanish", 0.3f);
    // The observer is attached by its registered type name, and it finds the gift from the
    // animator's place as a child of it.
    vanish.observerTypes = {"GiftVanishAnimation"};
    engine.EndBuild();
    animator->Play("Vanish");
    // A step is 0.01 s, so this is 0.2 s into a 0.3 s state; the next 20 steps reach 0.4 s, past
    // its end.
    Step(20);
    EXPECT_TRUE(gift->body->ActiveSelf()) << "not before the state has played through";
    Step(20);
    EXPECT_FALSE(gift->body->ActiveSelf());
    EXPECT_EQ(gift->CurrentHealth(), 5) << "hiding is all it does";
}

TEST_F(GiftTest, OnLevelOneNoGiftEverComes) {
    GiftManager* gifts = PlayLevel(1);
    // The helper can only reach 60 seconds if no gift was tracked along the way.
    EXPECT_GE(SecondsToGift(gifts, 60.0f), 60.0f);
}

TEST_F(GiftTest, FromLevelTwoTheFirstGiftComesTenSecondsIntoPlayAndTheNextTwentyAfterABreak) {
    GiftManager* gifts = PlayLevel(2);
    Step(200);
    engine.time().SetTimeScale(0.0f);  // paused: nothing counts
    Step(2000);
    EXPECT_EQ(gifts->CurrentGift(), nullptr);
    engine.time().SetTimeScale(1.0f);
    // The 200 steps before the pause count as 2 seconds and the 2000 paused ones as none, so about
    // 8 more seconds must pass to reach 10.
    EXPECT_NEAR(2.0f + SecondsToGift(gifts, 30.0f), 10.0f, 0.05f);
    Gift* first = gifts->CurrentGift();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(OnAPointOf(first, level->chunks[0]));
    // 30 seconds is longer than the 20-second interval, so a second gift would have shown up by
    // now if the count kept running.
    Step(3000);
    EXPECT_EQ(gifts->CurrentGift(), first) << "one at a time";
    EXPECT_FLOAT_EQ(gifts->Timer(), 0.0f) << "the count waits while the gift is alive";
    // The manager lets go of the gift during this call, with no frame in between, so the next wait
    // is measured from the break itself.
    first->SetCurrentHealth(0);
    EXPECT_EQ(gifts->CurrentGift(), nullptr);
    EXPECT_NEAR(SecondsToGift(gifts, 30.0f), 20.0f, 0.05f);
    EXPECT_NE(gifts->CurrentGift(), first);
}

TEST_F(GiftTest, AChunkChangeStartsTheIntervalAgainAndLeavesTheOldGiftBreakable) {
    GiftManager* gifts = PlayLevel(2);
    SecondsToGift(gifts, 30.0f);
    Gift* old = gifts->CurrentGift();
    ASSERT_NE(old, nullptr);
    Complete(level->chunks[0]->chunkGoal);
    EXPECT_EQ(gifts->CurrentGift(), nullptr) << "no longer tracked";
    // The wait is the full 20 seconds, not the 10 that applies to the first gift of play.
    EXPECT_NEAR(SecondsToGift(gifts, 30.0f), 20.0f, 0.05f);
    Gift* fresh = gifts->CurrentGift();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(OnAPointOf(fresh, level->chunks[1])) << "in the new chunk";
    // The old gift breaks while another is tracked, so its end must not clear CurrentGift or
    // restart the count.
    old->SetCurrentHealth(0);
    EXPECT_FALSE(old->body->ActiveSelf()) << "the old gift still breaks";
    EXPECT_EQ(gifts->CurrentGift(), fresh) << "and its end does not touch the new one";
}

TEST_F(GiftTest, AGiftDueWithNothingToSpawnIsReportedOnce) {
    // The capture exists before the level is built, so nothing logged from then on escapes the
    // count.
    engine::LogCapture log;
    GiftManager* gifts = PlayLevel(2);
    gifts->giftPrefabs.clear();
    // 50 seconds goes far beyond the first due time of 10, so a report repeated on each frame or
    // at each interval would raise the count above 1.
    Step(5000);
    EXPECT_EQ(gifts->CurrentGift(), nullptr);
    EXPECT_EQ(log.Count("a gift is due but giftPrefabs is empty"), 1);
}

}  // namespace
