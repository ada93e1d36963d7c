/*
 * Drives the HUD's buttons and progress bar against a small shop scene with a wallet, gates, balls
 * and a two-chunk level. The fixture builds the canvas and level, then each button test adds
 * buttons through one template, sets the money and clicks. A click can enter in three ways: as a
 * touch injected at screen pixels, through the push button, or straight into the HUD button's
 * pointer handler. The results are read back from the label text, the wallet, the message shown,
 * the reject effect and the gates or balls in the scene. The label and reject pointers are shared
 * fixture state that each added button overwrites.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/ShopWorld.h"
#include "game/ballsystem/BallAutoSpawner.h"
#include "game/core/IClickable.h"
#include "game/core/UpgradeableValue.h"
#include "game/player/PlayerController.h"
#include "game/ui/Bar.h"
#include "game/ui/BuyGateButton.h"
#include "game/ui/GameUI.h"
#include "game/ui/SpawnBallButton.h"
#include "game/ui/UpgradeValueButton.h"

namespace {

using balltest::ShopWorld;
using engine::Vector2;
using engine::Vector3;

// Data assets outlive the scene that uses them: a base destroyed after the world.
struct HudAssets {
    game::UpgradeableValue rate;
};

// Accepts every click, so a count of zero means that the tap never arrived, not that it was
// refused.
struct Clickable : engine::Component, game::IClickable {
    int clicks = 0;
    bool CanClick() const override { return true; }
    void OnClick() override { ++clicks; }
};

struct HudTest : HudAssets, ShopWorld {
    HudTest() {
        engine.GetOrAddSystem<engine::UISystem>(input);
        canvas = engine.CreateObject("HUD");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        // Two chunks with goals of 10 each make a total of 20, which is what the progress ratios
        // below are measured against.
        level = BuildLevel({10, 10});
        AddLevelManager(level);
        AddGatesManager();
    }

    /// A HUD button of `T` at `position` (canvas units from the centre): an image, the push button, a
    /// price label and a reject effect.
    template <class T>
    T* AddButton(const Vector2& position) {
        // The references are wired before EndBuild because a button may use them as soon as it is
        // created: the spawn button has already credited the wallet by the time this function
        // returns.
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Button", &canvas->transform());
        auto* rt = g->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = {240, 200};
        g->AddComponent<engine::Image>();
        auto* pushButton = g->AddComponent<engine::Button>();
        auto* hudButton = g->AddComponent<T>();
        engine::GameObject* label = engine.CreateObject("Price", &g->transform());
        label->AddComponent<engine::RectTransform>();
        // Fixture fields, not locals: a second call redirects both the label and the reject effect
        // to the newer button, so a test with two buttons must save the earlier pointer first.
        price = label->AddComponent<engine::Text>();
        reject = g->AddComponent<engine::FeedbackPlayer>();
        reject->feedbacks.push_back({});
        // Half a second of unscaled time keeps the effect running after a refused click, long
        // enough for IsPlaying to be checked right away.
        reject->feedbacks.back().duration = 0.5f;
        reject->feedbacks.back().unscaledTime = true;
        // The branch is chosen at compile time because the button types name their wallet field
        // differently, and the branch not taken is never instantiated. The spawn button is given
        // no price label, so the text made above stays unconnected for it.
        if constexpr (std::is_same_v<T, game::SpawnBallButton>) {
            hudButton->button = pushButton;
            hudButton->money = &money;
            hudButton->rejectFeedbacks = reject;
        } else {
            hudButton->button = pushButton;
            hudButton->priceText = price;
            hudButton->moneyWallet = &money;
            hudButton->rejectFeedbacks = reject;
        }
        engine.EndBuild();
        return hudButton;
    }
    /// Screen pixels of a canvas position (the canvas is 1080 x 1920 units on a 540 x 960 screen).
    static Vector2 Pixels(const Vector2& canvasPosition) { return Vector2(270, 480) + canvasPosition * 0.5f; }
    // The press and the release each get their own Step, so the input is processed once with the
    // finger down and once with it lifted.
    void TapPixels(const Vector2& pixels) {
        input->InjectFingerDown(0, pixels);
        Step();
        input->InjectFingerUp(0, pixels);
        Step();
    }
    /// A tube (no animation: it launches at once) at the top of chunk `k`.
    game::BallAutoSpawner* AddTube(size_t k) {
        // Parenting the tube to chunk k is what makes it that chunk's tube; the position is set
        // within the build so that the spawner starts out in place.
        engine.BeginBuild();
        engine::GameObject* tube = engine.CreateObject("Tube", &level->chunks[k]->transform());
        tube->transform().SetPosition(TubeMouth(k));
        auto* spawner = tube->AddComponent<game::BallAutoSpawner>();
        engine.EndBuild();
        return spawner;
    }
    Vector3 TubeMouth(size_t k) const { return level->chunks[k]->transform().Position() + Vector3(0, 3, 0); }
    // Calls the handler directly, past the hit test and the push button, so it also reaches a
    // greyed-out button. On a lit button the effect depends on the type: buy and upgrade buttons
    // purchase here, while the spawn button leaves launching to its push button.
    static void Click(engine::IPointerClickHandler* button) { button->OnPointerClick({}); }
    static bool Interactable(engine::Button* b) { return b->Interactable(); }

    engine::GameObject* canvas = nullptr;
    game::Level* level = nullptr;
    engine::Text* price = nullptr;
    engine::FeedbackPlayer* reject = nullptr;
};

TEST_F(HudTest, TheBarClampsItsFillBetweenItsWidths) {
    engine::GameObject* fill = engine.CreateObject("Fill", &canvas->transform());
    auto* rt = fill->AddComponent<engine::RectTransform>();
    auto* bar = canvas->AddComponent<game::Bar>();
    bar->fillImage = rt;
    struct Case {
        float value, width;
    } cases[] = {{0.0f, 50.0f}, {0.5f, 125.0f}, {1.0f, 200.0f}, {1.7f, 200.0f}, {-0.3f, 50.0f}};
    // The width is 50 + 150 * value with the value held to 0..1: 0.5 gives 125, while 1.7 and -0.3
    // end at 200 and 50.
    for (const Case& c : cases) {
        bar->SetCurrentValue(c.value);
        EXPECT_FLOAT_EQ(rt->GetRect().width, c.width) << c.value;
        EXPECT_GE(bar->CurrentValue(), 0.0f);
        EXPECT_LE(bar->CurrentValue(), 1.0f);
    }
}

TEST_F(HudTest, TheProgressBarFollowsTheLevelAndOnlyTheLevelItFollows) {
    engine.BeginBuild();
    engine::GameObject* fill = engine.CreateObject("Fill", &canvas->transform());
    auto* rt = fill->AddComponent<engine::RectTransform>();
    auto* bar = canvas->AddComponent<game::Bar>();
    bar->fillImage = rt;
    auto* hud = canvas->AddComponent<game::GameUI>();
    hud->bar = bar;
    engine.EndBuild();
    EXPECT_EQ(hud->CurrentLevel(), level) << "the level made before the HUD is followed at once";
    Step();  // the first goal draws its health: 1 of 20
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 1.0f / 20.0f);
    // The 1 already counted plus 9 makes 10 of 20, so the fill stands at half: 50 + 75 = 125
    // units.
    level->AddToMainAdjective(9);
    EXPECT_FLOAT_EQ(rt->GetRect().width, 50.0f + 150.0f * 0.5f);

    game::Level* other = BuildLevel({4});
    other->Setup();
    other->AddToMainAdjective(3);
    // Raises the manager's event by hand, with the new level already at 3 of 4, so the bar has to
    // take its value from the switch itself and not from a later change.
    game::LevelManager::Instance()->OnCurrentLevelChanged.Invoke(other);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.75f) << "at once at the new level's ratio";
    level->AddToMainAdjective(5);
    EXPECT_FLOAT_EQ(bar->CurrentValue(), 0.75f) << "the old level no longer reaches the bar";
}

TEST(PriceLabelTest, TheCapWinsOverFreeAndOtherwiseThePriceIsWrittenOut) {
    struct Case {
        int32_t price;
        bool atMax, free;
        const char* label;
    };
    // The third row sets both flags and the cap wins. A negative price is written as it stands and
    // does not count as free.
    for (Case c :
         {Case{450, false, false, "$ 450"}, Case{0, false, true, "$ Free"}, Case{0, true, true, "$ MAX"},
          Case{-20, false, false, "$ -20"}, Case{3200, true, false, "$ MAX"}})
        EXPECT_EQ(game::PriceLabel(c.price, c.atMax, c.free), c.label) << c.price << " " << c.atMax;
}

TEST_F(HudTest, TheBuyButtonShowsThePriceGreysOutAndExplainsEachRefusal) {
    level->maxGatesInLevel = 3;
    auto* buy = AddButton<game::BuyGateButton>({0, 0});
    Step();
    EXPECT_EQ(price->text, "$ Free");
    EXPECT_TRUE(Interactable(buy->button));
    // The first gate costs nothing, so this purchase succeeds with an empty wallet and moves the
    // price on to 50.
    Click(buy);
    EXPECT_EQ(price->text, "$ 50");
    EXPECT_FALSE(Interactable(buy->button)) << "no money for 50";
    EXPECT_FALSE(reject->IsPlaying());

    Click(buy);  // greyed out, but the tap still tries: the manager explains
    EXPECT_EQ(TakeMessage(), "No Enough Money!");
    EXPECT_TRUE(reject->IsPlaying());
    EXPECT_EQ(gates->AllGates().size(), 1u);

    // Exactly enough for the two remaining gates: 50 leaves 200, and the next one costs 200.
    SetMoney(250.0f);
    EXPECT_TRUE(Interactable(buy->button)) << "the wallet's change refreshes the button";
    Click(buy);
    EXPECT_EQ(price->text, "$ 200");
    Click(buy);
    EXPECT_EQ(price->text, "$ MAX");
    EXPECT_FALSE(Interactable(buy->button));
    // Stops the effect left from the earlier refusal, so that IsPlaying further down can only come
    // from the new click.
    reject->Stop();
    SetMoney(5000.0f);
    EXPECT_FALSE(Interactable(buy->button)) << "at the limit money does not help";
    // Drops any message still waiting, so the one read next belongs to the click that follows.
    TakeMessage();
    Click(buy);
    EXPECT_EQ(TakeMessage(), "Reached Max Gates in this Level") << "the button says why, not the manager";
    EXPECT_TRUE(reject->IsPlaying());
    EXPECT_EQ(gates->AllGates().size(), 3u);
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 5000.0f);
}

TEST_F(HudTest, TheUpgradeButtonPaysThePriceBeforeTheUpgradeAndNamesEachRefusal) {
    rate.endless = false;
    rate.maxLevel = 3;
    // Level 1 pays the first entry and level 2 the second. The 80 is never charged, because level
    // 3 is the cap.
    rate.price = {20, 40, 80};
    rate.Setup("Test");
    auto* upgrade = AddButton<game::UpgradeValueButton>({0, 300});
    auto* bought = engine.CreateObject("Bought")->AddComponent<engine::FeedbackPlayer>();
    // One default entry gives the player something to play, so that IsPlaying can turn true after
    // a purchase.
    bought->feedbacks.push_back({});
    upgrade->upgradeableValue = &rate;
    upgrade->buyFeedbacks = bought;
    Step();
    EXPECT_EQ(price->text, "$ 20");
    EXPECT_FALSE(Interactable(upgrade->button));
    Click(upgrade);
    EXPECT_EQ(TakeMessage(), "No Enough Money!");
    EXPECT_TRUE(reject->IsPlaying());
    EXPECT_EQ(rate.CurrentLevel(), 1) << "nothing bought";

    SetMoney(70.0f);
    EXPECT_TRUE(Interactable(upgrade->button));
    // 70 - 20 leaves 50. Charging the price after the level had gone up would take 40 and leave
    // 30.
    Click(upgrade);
    EXPECT_EQ(rate.CurrentLevel(), 2);
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 50.0f) << "the price before the upgrade";
    EXPECT_EQ(price->text, "$ 40");
    EXPECT_TRUE(bought->IsPlaying());
    Click(upgrade);
    EXPECT_EQ(price->text, "$ MAX");
    EXPECT_FALSE(Interactable(upgrade->button));
    reject->Stop();
    Click(upgrade);
    EXPECT_EQ(TakeMessage(), "Reached Max Level");
    EXPECT_TRUE(reject->IsPlaying());
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 10.0f);

    // The cap wins over free in the label, so "$ Free" also shows that setting the value up again
    // took it off its maximum level.
    rate.price = {0};
    rate.Setup("Test");
    upgrade->Refresh();
    EXPECT_EQ(price->text, "$ Free");
}

TEST_F(HudTest, TheSpawnButtonCreditsFiveBallsWorthAndLaunchesForItsCost) {
    AddTube(0);
    auto* spawn = AddButton<game::SpawnBallButton>({0, -300});
    // Saved now because the next AddButton points the fixture's field at the second button's
    // effect.
    engine::FeedbackPlayer* spawnReject = reject;
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 1000.0f) << "cost 200, five times";
    AddButton<game::SpawnBallButton>({0, -600});
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 2000.0f) << "each creation credits again";
    Step();
    // Pays for one launch at 200 and leaves 50, too little for another, so the button greys out
    // after a single click.
    SetMoney(250.0f);
    EXPECT_TRUE(Interactable(spawn->button));
    spawn->button->Click();
    EXPECT_EQ(InPlay(), 1u) << "launched from the scene's spawner";
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 50.0f);
    EXPECT_FALSE(Interactable(spawn->button));
    spawn->button->Click();
    EXPECT_EQ(InPlay(), 1u) << "a greyed-out push button delivers no click";
    TakeMessage();
    Click(spawn);  // the tap on it greyed out
    EXPECT_EQ(TakeMessage(), "No Enough Money!");
    EXPECT_TRUE(spawnReject->IsPlaying());
    EXPECT_EQ(InPlay(), 1u);
    EXPECT_FLOAT_EQ(money.CurrentAmount(), 50.0f);

    spawnReject->Stop();
    SetMoney(250.0f);
    // If this handler launched as well, one real tap on a lit button would launch and charge
    // twice.
    Click(spawn);  // the same tap on it lit: the push button's click launches, not this
    EXPECT_EQ(TakeMessage(), "");
    EXPECT_FALSE(spawnReject->IsPlaying());
    EXPECT_EQ(InPlay(), 1u);
}

TEST_F(HudTest, TheSpawnButtonLaunchesFromTheCurrentChunksTubeOnly) {
    AddTube(0);
    auto* spawn = AddButton<game::SpawnBallButton>({0, -300});
    Step();
    // Paid from the 1000 credited when the button was created, so no money has to be set first.
    spawn->button->Click();
    // Has to be an ASSERT: the next line indexes the first ball, which must exist.
    ASSERT_EQ(InPlay(), 1u);
    EXPECT_EQ(manager->AllBalls()[0]->transform().Position(), TubeMouth(0));

    // The second chunk is current and has no tube yet: the first chunk's is not used, nothing is paid.
    Complete(level->chunks[0]->chunkGoal);
    ASSERT_EQ(level->CurrentChunk(), level->chunks[1]);
    // Clears the first chunk's ball, so that any ball counted afterwards comes from the next
    // click.
    manager->DespawnAllBalls();
    const float before = money.CurrentAmount();
    // Must exist before the click, so that it is listening when the warning is logged.
    engine::LogCapture log;
    spawn->button->Click();
    EXPECT_EQ(InPlay(), 0u);
    EXPECT_FLOAT_EQ(money.CurrentAmount(), before);
    EXPECT_TRUE(log.Contains("no ball spawner in the current chunk"));
    EXPECT_EQ(TakeMessage(), "No tube to launch from here");
    EXPECT_TRUE(reject->IsPlaying());

    // No Step or refresh follows: a tube added after the button was made serves the very next
    // click.
    AddTube(1);
    spawn->button->Click();
    ASSERT_EQ(InPlay(), 1u);
    EXPECT_EQ(manager->AllBalls()[0]->transform().Position(), TubeMouth(1));
    EXPECT_FLOAT_EQ(money.CurrentAmount(), before - 200.0f);
}

TEST_F(HudTest, ATapOnAHudButtonBuysAndReachesNothingInTheWorldBehindIt) {
    engine::GameObject* player = engine.CreateObject("Player");
    auto* controller = player->AddComponent<game::PlayerController>();
    controller->clickLayer = engine::LayerMask::Of({11});
    // Both layers include the object behind, so the controller could reach it by either route if
    // the UI let the touch through.
    controller->dragLayer = engine::LayerMask::Of({11});
    // A world clickable right behind the button's middle.
    const Vector2 at = Pixels({0, -700});
    Vector3 world;
    ASSERT_TRUE(camera->ScreenPointToPlane(at, 0.0f, world));
    engine::GameObject* behind = AddBox("Behind", world, {1, 1, 1});
    behind->SetLayer(11);
    auto* clickable = behind->AddComponent<Clickable>();
    // The first gate is free, so a single tap buys it without any money being set.
    AddButton<game::BuyGateButton>({0, -700});
    Step();
    TapPixels(at);
    EXPECT_EQ(gates->AllGates().size(), 1u) << "the tap reached the button";
    EXPECT_EQ(clickable->clicks, 0) << "and not the world behind it";
    // The same object moved off the button is tapped.
    ASSERT_TRUE(camera->ScreenPointToPlane(at + Vector2(0, 200), 0.0f, world));
    // The button is 120 x 100 pixels around (270, 130), so it ends at y = 180; the new spot at y =
    // 330 is clear of it. This tap proves that the object can be clicked and that the button was
    // what stopped the first one.
    behind->transform().SetPosition(world);
    TapPixels(at + Vector2(0, 200));
    EXPECT_EQ(clickable->clicks, 1);
}

}  // namespace
