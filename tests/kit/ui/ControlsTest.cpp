/*
 * Drives the kit's widgets on a test canvas and checks both their logical state and what they
 * draw. Input comes in as taps, injected fingers or hand-made drag events, or as changes to the
 * wallet, score, level or saved setting that a widget shows. Tests then step time, so a value that
 * changes at once can be told from a handle, label or scale that is still moving. Many widgets are
 * built inactive or inside BeginBuild/EndBuild, because their references must be in place before
 * they are enabled. Freezing the time scale separates animations that stop with the game from
 * those that run on while it is paused.
 */
#include <limits>
#include <string>
#include <vector>

#include "UIKitFixture.h"
#include "engine/ui/Slider.h"
#include "kit/modules/levels/LevelsManager.h"
#include "kit/modules/savevalue/SaveValueSwitcher.h"
#include "kit/modules/savevalue/SaveValues.h"
#include "kit/modules/score/ScoreData.h"
#include "kit/modules/wallet/Wallet.h"
#include "kit/ui/AnimateItemIdle.h"
#include "kit/ui/ButtonAnimation.h"
#include "kit/ui/CurrentLevelDisplay.h"
#include "kit/ui/ScoreDisplay.h"
#include "kit/ui/SimpleSlider.h"
#include "kit/ui/Switcher.h"
#include "kit/ui/WalletDisplay.h"

using namespace kit;
using namespace uikit;

namespace {

class ControlsTest : public UIKitTest {
protected:
    // A switch with a 200-wide track and an 80-wide handle; inactive until the test enables it.
    template <class S = Switcher>
    S* MakeSwitch(bool initValue = false) {
        // Built in one go, as content is: the creation hook sees the authored references.
        engine.BeginBuild();
        // The track is switched off before the switch component joins it, so enabling happens
        // later, when the caller has added listeners or a saved value.
        engine::GameObject* track = Element("Switch", nullptr, {0, 0}, {200, 80});
        track->SetActive(false);
        engine::GameObject* knob = Element("Handle", track, {0, 0}, {80, 80});
        auto* s = track->AddComponent<S>();
        s->container = track->AddComponent<engine::Image>();
        s->handle = knob->AddComponent<engine::Image>();
        s->initValue = initValue;
        engine.EndBuild();
        return s;
    }
    // Where the handle is drawn now; during a slide this lags behind HandlePosition(), which gives
    // the place that belongs to the current value.
    float HandleX(Switcher* s) {
        return s->handle->GetComponent<engine::RectTransform>()->AnchoredPosition().x;
    }
    // Screen pixels, not canvas units. The press point is the same in each event, so successive
    // calls act as one long drag and dx is the distance from the press, not from the previous
    // call.
    engine::PointerEventData DragBy(float dx) {
        engine::PointerEventData d;
        d.pressPosition = {100, 100};
        d.position = {100 + dx, 100};
        d.dragging = true;
        return d;
    }
};

TEST_F(ControlsTest, ASwitchSnapsWhenEnabledAndSlidesWhenTapped) {
    engine::AudioMixer& mixer = Sound();
    Switcher* s = MakeSwitch(true);
    std::vector<bool> changes;
    // Added before enabling, because taking the initial value raises a change too: that is the
    // first true in the list checked below, and the tap adds the false.
    s->OnValueChanged.Add([&](bool v) { changes.push_back(v); });
    s->gameObject().SetActive(true);
    // Half the 200 track is 100, less half the 80 handle and a margin of 20. Off is the mirror
    // image, -40.
    EXPECT_FLOAT_EQ(s->HandlePosition(), 40.0f) << "100 - 40 - 20";
    EXPECT_TRUE(s->IsOn());
    EXPECT_FLOAT_EQ(HandleX(s), 40.0f);
    EXPECT_EQ(s->handle->GetColor(), s->onColor);
    EXPECT_TRUE(mixer.Played().empty()) << "enabling is silent";

    Tap(Centre(&s->gameObject()));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    ASSERT_EQ(mixer.Played().size(), 1u);
    EXPECT_EQ(mixer.Played()[0].clip, "sounds/click.wav");
    // Stops part-way through the slide. The handle may already be past -40 at this point, so the
    // check is "not there" rather than "to the right of it".
    Run(0.15f);
    EXPECT_LT(HandleX(s), 40.0f);
    EXPECT_NE(HandleX(s), -40.0f) << "still moving (OutBack overshoots)";
    Run(0.2f);
    EXPECT_FLOAT_EQ(HandleX(s), -40.0f);
    EXPECT_EQ(s->handle->GetColor(), s->offColor);

    // Forcing the value it already has raises nothing but snaps the handle into place.
    s->handle->GetComponent<engine::RectTransform>()->SetAnchoredPosition({5, 0});
    // The return value tells whether the call was carried out, not whether the value changed:
    // unforced it is refused, forced it returns true although no listener is called.
    EXPECT_FALSE(s->SetValue(false, false));
    EXPECT_TRUE(s->SetValue(false, true));
    EXPECT_FLOAT_EQ(HandleX(s), -40.0f);
    EXPECT_EQ(changes.size(), 2u);

    // The slide runs on the game's time: frozen, it waits.
    engine.time().SetTimeScale(0.0f);
    // The value flips at once, but the handle stays at -40 until time runs again.
    s->Toggle();
    Run(0.5f);
    EXPECT_FLOAT_EQ(HandleX(s), -40.0f);
    engine.time().SetTimeScale(1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(HandleX(s), 40.0f);
}

TEST_F(ControlsTest, ADragOfMoreThanHalfTheTrackSwitchesOnceInItsDirection) {
    engine::AudioMixer& mixer = Sound();
    Switcher* s = MakeSwitch(false);
    s->gameObject().SetActive(true);
    // Drag events carry screen pixels while the switch measures its width in canvas units, so
    // distances are scaled before they are sent.
    const float pixelsPerUnit = canvas->GetComponent<engine::Canvas>()->ScaleFactor();
    struct Step {
        float dx;  // canvas units
        bool on;
        size_t clicks;
    };
    // The width is 200, so a drag must pass 100. Steps run in order on the same switch and the
    // click counts add up: 120 switches on, 160 finds it on already, -120 switches off for the
    // second click.
    const Step steps[] = {
        {100, false, 0},   // exactly half the width: not yet
        {120, true, 1},    // on, with a click
        {160, true, 1},    // further right: nothing more
        {-120, false, 2},  // back left of the press point
    };
    for (const Step& st : steps) {
        s->OnDrag(DragBy(st.dx * pixelsPerUnit));
        EXPECT_EQ(s->IsOn(), st.on) << "dx " << st.dx;
        EXPECT_EQ(mixer.Played().size(), st.clicks) << "dx " << st.dx;
    }
}

// A swipe across a settings switch, by a real finger: the release over the switch comes after the drag
// and must not count as a tap as well.
TEST_F(ControlsTest, ASwipeAcrossASettingsSwitchIsNotAlsoATap) {
    engine::AudioMixer& mixer = Sound();
    // The finger's path is given in canvas units and moved in screen pixels, so a screen whose
    // canvas unit is not one pixel shows a swipe measured in the wrong units.
    const float pixelsPerUnit = canvas->GetComponent<engine::Canvas>()->ScaleFactor();
    // Guards the test itself: at a scale of exactly 1, mixing up pixels and canvas units would go
    // unnoticed.
    ASSERT_NE(pixelsPerUnit, 1.0f);
    music.itemID = "Music";
    struct Case {
        bool savedBefore;
        float from, to;  // finger x relative to the switch's centre, canvas units
        bool savedAfter;
        int changes;
    };
    // The swipes cover 190 units, more than half the track, so the drag decides; a release that
    // also tapped would flip the switch back and count two changes. In the third case the drag has
    // nothing to do, and the release must still not tap. The last covers only 60, below the 100
    // needed, so its release does toggle.
    const Case cases[] = {
        {true, 95, -95, false, 1},  // left swipe switches off, once
        {false, -95, 95, true, 1},  // right swipe switches on, once
        {true, -95, 95, true, 0},   // right swipe on a switch already on: stays on
        {true, 30, -30, false, 1},  // a short drag is a tap with a shaky finger
    };
    for (const Case& c : cases) {
        music.Setup();
        music.SetValue(c.savedBefore);
        auto* s = MakeSwitch<SaveValueSwitcher>(false);
        s->saveValueBool = &music;
        s->gameObject().SetActive(true);
        int changes = 0;
        // Added after enabling, so taking over the saved value is not counted as a change.
        s->OnValueChanged.Add([&](bool) { ++changes; });
        const size_t clicksBefore = mixer.Played().size();
        const engine::Vector2 centre = Centre(&s->gameObject());
        input.InjectFingerDown(1, centre + engine::Vector2{c.from * pixelsPerUnit, 0});
        Frames(1);
        // Four moves, a frame each, let the drag grow as a real one does. From 95 to -95 the
        // finger has travelled 47.5, 95, 142.5 and 190, so the flip comes on the third move and
        // the fourth must not repeat it.
        for (int i = 1; i <= 4; ++i) {
            const float x = c.from + (c.to - c.from) * i / 4.0f;
            input.InjectFingerMove(1, centre + engine::Vector2{x * pixelsPerUnit, 0});
            Frames(1);
        }
        input.InjectFingerUp(1, centre + engine::Vector2{c.to * pixelsPerUnit, 0});
        Frames(1);
        EXPECT_EQ(music.CurrentValue(), c.savedAfter) << c.from << " -> " << c.to;
        EXPECT_EQ(s->IsOn(), c.savedAfter) << c.from << " -> " << c.to;
        EXPECT_EQ(changes, c.changes) << c.from << " -> " << c.to;
        // The mixer's list grows over the cases, hence the difference.
        EXPECT_EQ(mixer.Played().size() - clicksBefore, static_cast<size_t>(c.changes))
            << "one click sound per flip";
        // The frame lets the removal finish before the next case puts a new switch in the same
        // place, tied to the same setting.
        engine.Destroy(&s->gameObject());
        Frames(1);
    }
}

TEST_F(ControlsTest, ASettingsSwitchShowsAndWritesItsSavedValue) {
    music.itemID = "Music";
    music.Setup();  // true: nothing saved
    auto* s = MakeSwitch<SaveValueSwitcher>(false);
    s->saveValueBool = &music;
    s->clickSound = false;
    // The setting starts unchanged, so the flag seen after enabling can only come from the switch.
    ASSERT_FALSE(music.HasChanged());
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->IsOn()) << "the saved value, not initValue";
    EXPECT_FLOAT_EQ(HandleX(s), 40.0f);
    EXPECT_TRUE(music.HasChanged()) << "enabling rewrites the value at the next save";
    music.Save();
    // The fallback is the opposite of the expected value, here and in the next read, so a missing
    // key cannot pass for a saved one.
    EXPECT_TRUE(save.GetBool("SaveItemKeyBoolMusic", false));

    s->Toggle();
    EXPECT_FALSE(music.CurrentValue());
    EXPECT_FALSE(s->IsOn());
    music.Save();
    EXPECT_FALSE(save.GetBool("SaveItemKeyBoolMusic", true));
    Run(0.4f);
    EXPECT_FLOAT_EQ(HandleX(s), -40.0f);

    // Shown again: the saved value at once.
    s->gameObject().SetActive(false);
    s->gameObject().SetActive(true);
    EXPECT_FALSE(s->IsOn());
    EXPECT_FLOAT_EQ(HandleX(s), -40.0f);

    // A change made elsewhere moves the switch with animation.
    music.Toggle();
    EXPECT_TRUE(s->IsOn());
    // The value has changed already but the handle has not moved yet; a snap would show 40 here.
    EXPECT_FLOAT_EQ(HandleX(s), -40.0f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(HandleX(s), 40.0f);

    // Hidden, it no longer follows.
    s->gameObject().SetActive(false);
    // The setting is now off while the hidden switch still says on; the two agree again only after
    // it is next enabled.
    music.Toggle();
    EXPECT_TRUE(s->IsOn());
}

TEST_F(ControlsTest, ASliderStretchesItsFillAndShowsPercent) {
    engine.BeginBuild();
    engine::GameObject* g = Element("Slider", nullptr, {0, 0}, {400, 40});
    auto* control = g->AddComponent<engine::Slider>();
    auto* w = g->AddComponent<SimpleSlider>();
    w->slider = control;
    w->sliderContainer = g->AddComponent<engine::Image>();
    w->fillImage = Element("Fill", g, {0, 0}, {10, 10})->AddComponent<engine::Image>();
    w->percentLabel = Element("Badge", g)->AddComponent<engine::Image>();
    // Starts hidden, so the scale of 1 seen later must come from a value change.
    w->percentLabel->transform().SetLocalScale(engine::Vector3(0.0f));
    w->currentValueText = Element("Value", g)->AddComponent<engine::Text>();
    engine.EndBuild();
    auto fill = [&] { return w->fillImage->GetComponent<engine::RectTransform>()->GetRect().Size(); };
    struct Case {
        float value, stored, width;
        const char* text;
    };
    // The fill is never narrower than the container's height, 40, and the value spreads over the
    // remaining 360: 0.5 gives 40 + 180 = 220 and 0.125 gives 40 + 45 = 85. Values outside 0 to 1
    // are clamped before they are stored, and the text is rounded, so 12.5 percent reads 13%.
    const Case cases[] = {
        {0.0f, 0.0f, 40, "0%"},    {0.5f, 0.5f, 220, "50%"}, {1.0f, 1.0f, 400, "100%"},
        {1.7f, 1.0f, 400, "100%"}, {-0.2f, 0.0f, 40, "0%"},  {0.125f, 0.125f, 85, "13%"},
    };
    for (const Case& c : cases) {
        w->SetValue(c.value);
        EXPECT_FLOAT_EQ(w->Value(), c.stored) << c.value;
        EXPECT_FLOAT_EQ(fill().x, c.width) << c.value;
        EXPECT_FLOAT_EQ(fill().y, 40.0f) << c.value;
        EXPECT_EQ(w->currentValueText->GetText(), c.text) << c.value;
    }
    // Goes in through the engine's slider instead of the widget. It is also the last change, so
    // the label's one second counts from here: still shown at 0.4 and 0.9 seconds, gone at 1.4.
    control->SetValue(0.25f);
    EXPECT_FLOAT_EQ(w->Value(), 0.25f) << "the control drives the widget";

    // The percentage label pops in, and hides one second after the last change.
    Run(0.4f);
    EXPECT_FLOAT_EQ(w->percentLabel->transform().LocalScale().x, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(w->percentLabel->transform().LocalScale().x, 1.0f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(w->percentLabel->transform().LocalScale().x, 0.0f);
}

TEST_F(ControlsTest, DisplaysFollowTheirWalletScoreAndLevel) {
    Wallet& money = wallet;
    money.walletName = "Money";
    money.Setup();  // 10
    money.Add(2.7f);
    engine.BeginBuild();
    engine::GameObject* g = Element("Money");
    auto* label = g->AddComponent<engine::Text>();
    // The text field is left unset here and below, so each display has to find the Text on its own
    // object. The second display is even added before its Text, which works because both exist
    // when the build ends.
    auto* shown = g->AddComponent<WalletDisplay>();
    shown->wallet = &money;
    shown->prefix = "$";
    shown->animateWhenUpdated = true;
    shown->iconToAnimate = Element("Icon", g);
    engine::GameObject* g2 = Element("Collected");
    auto* game = g2->AddComponent<WalletDisplay>();
    g2->AddComponent<engine::Text>();
    game->type = WalletDisplayType::CurrentGameValue;
    game->wallet = &money;
    engine.EndBuild();
    Frames(1);
    EXPECT_EQ(label->GetText(), "$12") << "12.7 rounded down";
    // The game value counts what was gained since Setup(), without the starting 10: 2.7, rounded
    // down like the total.
    EXPECT_EQ(game->text->GetText(), "2");
    EXPECT_EQ(shown->GetDisplayName(), "Wallet Display => Money");

    money.Add(5.0f);
    EXPECT_EQ(label->GetText(), "$17");
    EXPECT_EQ(game->text->GetText(), "7");
    Frames(4);  // away from the punch's resting points
    EXPECT_NE(shown->iconToAnimate->transform().LocalScale().x, 1.0f) << "a gain punches the icon";
    // Lets the punch die down first, otherwise its remaining motion would look like a punch from
    // the reset.
    Run(0.3f);
    money.ResetWallet();
    EXPECT_EQ(label->GetText(), "$10");
    Frames(4);
    EXPECT_FLOAT_EQ(shown->iconToAnimate->transform().LocalScale().x, 1.0f) << "a reset does not";

    g->SetActive(false);
    money.Add(1.0f);
    EXPECT_EQ(label->GetText(), "$10") << "a hidden display does not follow";
    g->SetActive(true);
    EXPECT_EQ(label->GetText(), "$11") << "and refreshes when shown";

    // Amounts past the 64-bit range show its top, not a wrapped negative number.
    struct Big {
        float add;
        const char* text;
    };
    // The text is exactly the nearest float to 1e18; the 10 already in the wallet vanishes, since
    // floats that large lie about 6.9e10 apart. The other two amounts exceed 9223372036854775807,
    // the largest signed 64-bit number, and stop there.
    for (Big b : {Big{1e18f, "$999999984306749440"}, Big{9.3e18f, "$9223372036854775807"},
                  Big{std::numeric_limits<float>::max(), "$9223372036854775807"}}) {
        money.ResetWallet();
        money.Add(b.add);
        EXPECT_EQ(label->GetText(), b.text) << b.add;
    }
    money.ResetWallet();
    money.Add(1.0f);

    score.scoreName = "Main";
    // Needed for the score to reach 30 - 50 = -20 instead of staying at zero or above. The best
    // score keeps the 30.
    score.allowBelow0 = true;
    score.Setup();
    engine::GameObject* s1 = Element("Score");
    s1->SetActive(false);
    s1->AddComponent<engine::Text>();
    auto* current = s1->AddComponent<ScoreDisplay>();
    current->scoreData = &score;
    auto* best = Element("Best")->AddComponent<ScoreDisplay>();
    best->text = best->gameObject().AddComponent<engine::Text>();
    best->scoreType = ScoreType::BestScore;
    best->scoreData = &score;
    // This display was added to an active object before its text and score were set, so it is
    // switched off and on to be enabled again with both in place. The other one was built inactive
    // and needs no such step.
    best->gameObject().SetActive(false);
    best->gameObject().SetActive(true);
    s1->SetActive(true);
    score.Add(30);
    score.Remove(50);
    EXPECT_EQ(current->text->GetText(), "-20");
    EXPECT_EQ(best->text->GetText(), "30");
    EXPECT_EQ(best->GetDisplayName(), "ScoreDisplay => Main - BestScore");
    s1->SetActive(false);
    score.Add(5);
    EXPECT_EQ(current->text->GetText(), "-20") << "a hidden score display does not follow";
    // Enabling reads the score afresh, picking up the 5 added while hidden: -20 + 5 = -15.
    s1->SetActive(true);
    EXPECT_EQ(current->text->GetText(), "-15");

    engine::GameObject* lv = engine.CreateObject("Levels");
    auto* levels = lv->AddComponent<LevelsManager>();
    levels->Setup(nullptr);
    // One win moves both counters from 1 to 2, so the two current types read 2 and the two next
    // types read 3.
    levels->WinCurrentLevel();  // level 2, continues 2
    struct Case {
        CurrentLevelType type;
        const char* text;
    };
    for (Case c :
         {Case{CurrentLevelType::CurrentLevel, "Level 2"}, Case{CurrentLevelType::NextLevel, "Level 3"},
          Case{CurrentLevelType::CurrentContinuesLevel, "Level 2"},
          Case{CurrentLevelType::NextContinuesLevel, "Level 3"}}) {
        engine::GameObject* d = Element("Level");
        // Kept inactive until text, prefix and type are set, as the text is checked straight after
        // enabling, with no frame in between.
        d->SetActive(false);
        auto* level = d->AddComponent<CurrentLevelDisplay>();
        level->text = d->AddComponent<engine::Text>();
        level->prefix = "Level ";
        level->type = c.type;
        d->SetActive(true);
        EXPECT_EQ(level->text->GetText(), c.text) << ToString(c.type);
    }
}

TEST_F(ControlsTest, EntranceAnimationsReplayOnEveryEnableWhilePaused) {
    // Run() still advances these animations with the time scale at zero, so they do not depend on
    // the game's time.
    engine.time().SetTimeScale(0.0f);
    engine::GameObject* g = Element("Panel");
    g->SetActive(false);
    auto* group = g->AddComponent<engine::CanvasGroup>();
    auto* fade = g->AddComponent<AnimateItemIdle>();
    fade->type = AnimateType::Fade;
    auto* move = Element("Card", g)->AddComponent<AnimateItemIdle>();
    move->type = AnimateType::AnchorMove;
    move->from = {0, -300, 0};
    move->to = {0, 50, 0};
    move->delay = 0.2f;
    // The second round starts from the end state of the first, so it passes only if enabling puts
    // the start values back. Card is a child of the panel and restarts with it.
    for (int round = 0; round < 2; ++round) {
        g->SetActive(true);
        EXPECT_FLOAT_EQ(group->Alpha(), 0.0f) << "round " << round;
        // The start position is applied at once, not when the 0.2 second delay is over; otherwise
        // the card would show in its old place meanwhile. At 0.15 seconds it still waits there,
        // and by 0.65 both animations are done.
        EXPECT_FLOAT_EQ(move->GetComponent<engine::RectTransform>()->AnchoredPosition().y, -300.0f);
        Run(0.05f);
        EXPECT_GT(group->Alpha(), 0.0f);
        EXPECT_LT(group->Alpha(), 1.0f);
        Run(0.1f);
        EXPECT_FLOAT_EQ(move->GetComponent<engine::RectTransform>()->AnchoredPosition().y, -300.0f)
            << "held during its delay";
        Run(0.5f);
        EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
        EXPECT_FLOAT_EQ(move->GetComponent<engine::RectTransform>()->AnchoredPosition().y, 50.0f);
        g->SetActive(false);
    }
    // Disabled mid-way, it stops where it was.
    g->SetActive(true);
    Run(0.05f);
    float alpha = group->Alpha();
    ASSERT_LT(alpha, 1.0f);
    g->SetActive(false);
    Run(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), alpha);

    // A scale entrance and a turn, the shortest way from 350 to 10 degrees.
    auto* pop = Element("Pop")->AddComponent<AnimateItemIdle>();
    // No type is set, so this one uses the default, a scale from 0 to 1. Animate() starts it by
    // hand, as the object is already active.
    pop->Animate();
    EXPECT_FLOAT_EQ(pop->transform().LocalScale().x, 0.0f);
    auto* turn = Element("Turn")->AddComponent<AnimateItemIdle>();
    turn->type = AnimateType::Rotate;
    // With a linear ease, half the time is half the turn: 350 to 10 is 20 degrees the short way,
    // so after 0.5 of 1 second it stands at 0. The long way round would be at 180.
    turn->ease = engine::Ease::Linear;
    turn->from = {0, 0, 350};
    turn->to = {0, 0, 10};
    turn->duration = 1.0f;
    turn->Animate();
    Run(0.5f);
    float z = engine::ToEuler(turn->transform().Rotation()).z;
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 0.0f, 2.0f) << "through 0, not back through 180";
    Run(0.6f);
    EXPECT_FLOAT_EQ(pop->transform().LocalScale().x, 1.0f);
}

TEST_F(ControlsTest, ButtonAnimationGrowsOnHoverAndPunchesOnClickWhilePaused) {
    engine.time().SetTimeScale(0.0f);
    engine::GameObject* g = Element("Card", nullptr, {0, 0}, {300, 300});
    g->AddComponent<engine::Image>();
    g->AddComponent<ButtonAnimation>();
    engine::Vector2 at = Centre(g);
    input.InjectFingerDown(1, at);
    Run(0.3f);
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.1f) << "the finger over it is a hover";
    input.InjectFingerUp(1, at);
    Frames(1);
    // Checked one frame after the release, before the punch has moved the scale. Without the
    // reset, the scale would still be near the hover's 1.1.
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.0f) << "the click resets the scale, the exit shrinks";
    // Caught in the middle of the punch; 0.3 seconds later it must have settled at exactly 1,
    // leaving nothing of the hover behind.
    Run(0.1f);
    EXPECT_NE(g->transform().LocalScale().x, 1.0f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(g->transform().LocalScale().x, 1.0f);
}

}  // namespace
