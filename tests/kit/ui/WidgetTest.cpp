/*
 * Checks how widgets open and close, and what buttons and wallet displays do when clicked. The
 * tests call SetActive, step frames so that the entrance or exit routine can advance, then compare
 * the state, the callbacks and the transform's scale. WidgetTest runs on the started game content
 * and its modules; ButtonStateTest runs on the bare UI fixture, where real finger input reaches
 * the elements. Subclasses with frame-counted routines hold a widget in its animating states long
 * enough to be observed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "kit/KitSceneFixture.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/modules/wallet/WalletsManager.h"
#include "kit/ui/ActionButton.h"
#include "kit/ui/SimpleButton.h"
#include "kit/ui/UIKitFixture.h"
#include "kit/ui/WalletDisplay.h"
#include "kit/ui/Widget.h"

using namespace kit;

namespace {

// A widget whose show and hide take a number of frames.
class SlowWidget : public Widget {
public:
    // Both routines wait this many frames, so a test must step past it before it expects the final
    // state.
    int frames = 3;
    bool HasCustomAnimation() const override { return true; }
    engine::Routine AnimateIn() override {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    }
    engine::Routine AnimateOut() override {
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    }
};

class WidgetTest : public KitSceneTest {
protected:
    void SetUp() override {
        KitSceneTest::SetUp();
        StartOnGameContent();
    }
    // Both events of a watched widget go into this one list, so comparing it checks their order as
    // well as their values. States are stored as enum numbers, so renumbering WidgetState changes
    // the expected strings.
    std::vector<std::string> journal;
    void Watch(Widget& w) {
        w.OnWidgetStateChanged.Add(
            [this](WidgetState s) { journal.push_back("state:" + std::to_string(int(s))); });
        w.OnIsActiveChanged.Add([this](bool a) { journal.push_back(a ? "active" : "inactive"); });
    }
};

TEST_F(WidgetTest, PlainWidgetTakesTheImmediatePathAndNotifiesAgain) {
    auto* w = engine->CreateObject("W")->AddComponent<Widget>();
    Watch(*w);
    bool done = false;
    w->SetActive(true, true, [&] { done = true; });
    EXPECT_TRUE(done) << "called before SetActive returns";
    // The widget is already active here, yet the same pair of events is expected a second time.
    // The empty callback must be accepted too.
    w->SetActive(true, false, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"state:1", "active", "state:1", "active"}));
    w->Close();
    EXPECT_EQ(w->CurrentWidgetState(), WidgetState::InActive);
    EXPECT_FALSE(w->gameObject().ActiveSelf());
}

TEST_F(WidgetTest, AnOpenInterruptsARunningClose) {
    auto* w = engine->CreateObject("W")->AddComponent<SlowWidget>();
    Watch(*w);
    bool closeDone = false, openDone = false;
    w->SetActive(false, true, [&] { closeDone = true; });
    EXPECT_EQ(w->CurrentWidgetState(), WidgetState::AnimateOut);
    Frames(1);
    // One of the close's three frames has passed. The frames stepped in all, 1 + 5 = 6, would have
    // finished that close had it kept running, so closeDone staying false shows that it was
    // stopped.
    w->SetActive(true, true, [&] { openDone = true; });
    EXPECT_EQ(w->CurrentWidgetState(), WidgetState::AnimateIn);
    Frames(5);
    EXPECT_TRUE(openDone);
    EXPECT_FALSE(closeDone) << "the stopped close never calls back";
    EXPECT_EQ(w->CurrentWidgetState(), WidgetState::Active);
    EXPECT_TRUE(w->gameObject().ActiveSelf());

    // Drops the events of the interrupted close, so the list holds one complete close: AnimateOut
    // (3), InActive (2), then the active flag.
    journal.clear();
    w->SetActive(false, true, [&] { closeDone = true; });
    Frames(5);
    EXPECT_TRUE(closeDone) << "the callback runs even though hiding stops the routine";
    EXPECT_EQ(journal, (std::vector<std::string>{"state:3", "state:2", "inactive"}));
}

TEST_F(WidgetTest, ActionButtonsActOnTheModulesAndPunchOnUnscaledTime) {
    ASSERT_TRUE(StartGameScene());
    engine::GameObject* g = engine->CreateObject("B");
    g->AddComponent<engine::Button>();
    auto* b = g->AddComponent<ActionButton>();
    b->type = ActionButton::ActionButtonType::AddMoney;
    EXPECT_EQ(b->GetButtonName(), "Action Button -> AddMoney");
    Wallet* money = nullptr;
    ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Money", money));
    float before = money->CurrentAmount();
    // Frozen before the click, so a punch driven by scaled time would leave the scale at 1 and
    // fail the check three frames later.
    engine->time().SetTimeScale(0.0f);
    b->button->Click();
    EXPECT_EQ(money->CurrentAmount(), before + 10.0f);
    Frames(3);
    EXPECT_NE(g->transform().LocalScale().x, 1.0f) << "the punch runs while the game is frozen";
    Frames(20);
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.0f);

    // The same button is reused, so the type has to be read at click time, not stored when the
    // component is added.
    b->type = ActionButton::ActionButtonType::AddDiamond;
    Wallet* diamond = nullptr;
    ASSERT_TRUE(WalletsManager::Instance()->TryGetWallet("Diamond", diamond));
    b->button->Click();
    // An absolute amount, unlike the money check: it relies on the diamond wallet starting at
    // zero.
    EXPECT_EQ(diamond->CurrentAmount(), 10.0f);
}

// A button and a display shown through an entrance of their own, as menus show theirs.
template <class Base>
class Slow : public Base {
public:
    bool HasCustomAnimation() const override { return true; }
    engine::Routine AnimateIn() override {
        // Twenty frames outlast the 4 + 4 frames of the press and release below, so both happen
        // during the entrance; the 20 frames stepped after them carry it to Active.
        for (int i = 0; i < 20; ++i) co_await engine::NextFrame();
    }
};
class SlowButton : public Slow<SimpleButton> {
public:
    std::string GetButtonName() const override { return "Slow"; }
};
class SlowDisplay : public Slow<WalletDisplay> {};

// A separate fixture, because googletest lets a suite use only one fixture class and this test
// needs the touch input and sound of the UI fixture.
class ButtonStateTest : public uikit::UIKitTest {};

TEST_F(ButtonStateTest, AButtonOrDisplayBeingShownNeitherGrowsNorPunches) {
    engine::AudioMixer& mixer = Sound();
    for (bool isButton : {true, false}) {
        SCOPED_TRACE(isButton ? "button" : "display");
        engine::GameObject* g = ButtonObject(isButton ? "Play" : "Money");
        Widget* w = nullptr;
        if (isButton) {
            auto* b = g->AddComponent<SlowButton>();
            b->debugMode = true;
            w = b;
        } else {
            auto* d = g->AddComponent<SlowDisplay>();
            d->wallet = &wallet;
            w = d;
        }
        const engine::Vector2 at = Centre(g);
        w->SetActive(true, true, {});
        ASSERT_EQ(w->CurrentWidgetState(), WidgetState::AnimateIn);
        input.InjectFingerDown(1, at);  // the finger over it is a hover
        Frames(4);
        EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.0f) << "no growing while not Active";
        input.InjectFingerUp(1, at);
        Frames(4);
        ASSERT_EQ(w->CurrentWidgetState(), WidgetState::AnimateIn);
        EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.0f) << "no punch while not Active";
        if (isButton) {
            // The name expected in the log is the object's, Play, not the Slow that GetButtonName
            // returns.
            EXPECT_TRUE(log.Contains("Clicked on Play"));
            // Counted before the later Tap, so only the click made during the entrance is
            // included.
            EXPECT_EQ(mixer.Played().size(), 1u) << "the click sounds";
        }

        Frames(20);
        ASSERT_EQ(w->CurrentWidgetState(), WidgetState::Active);
        Tap(at);
        Frames(3);
        EXPECT_NE(g->transform().LocalScale().x, 1.0f) << "once Active, a click punches";
        // Both passes put their element at the same place, so the first is removed, and a frame
        // stepped, before the second is built and pressed.
        engine.Destroy(g);
        Frames(1);
    }
}

}  // namespace
