/*
 * Tests how buttons and sliders answer pointer input and calls from code, on the fixture's 540 x
 * 960 screen at half a pixel per canvas unit. Injected input takes effect when Frame steps the
 * engine, while Tap does a whole press and release. The button tests set the button's own click
 * event against a recorder on the same object, then follow its tint into the draw list. The slider
 * tests share one track and read the result from the fill's anchors and the reported changes.
 */
#include "UITestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;
using namespace engine::testing;

namespace {

const Vector2 kCentre(270, 480);

TEST_F(UITest, ButtonClicksOnlyWhileInteractableButOtherHandlersStillHear) {
    std::vector<std::string> journal;
    GameObject* g = Box("Buy", nullptr, {0, 0}, {300, 120});
    auto* button = g->AddComponent<Button>();
    g->AddComponent<ClickRecorder>(&journal);
    int clicks = 0;
    button->OnClick.Add([&] { ++clicks; });

    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    auto* group = g->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(kCentre);
    // Click() from code runs the button's own event and skips the recorder, so the three journal
    // entries below are the three taps.
    button->Click();
    EXPECT_EQ(clicks, 1) << "a group that is not interactable disables the button";
    group->interactable = true;
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Buy:click"), 3)
        << "the greyed-out taps still reach it";

    g->SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UITest, ButtonTintFollowsHoverPressAndDisabledAlsoWhilePaused) {
    GameObject* g = Box("Play", nullptr, {0, 0}, {300, 120});
    auto* button = g->AddComponent<Button>();
    auto* image = g->GetComponent<Image>();
    engine.time().SetTimeScale(0.0f);  // tints run on real time
    const ColorBlock& c = button->colors;

    Frame();
    EXPECT_EQ(image->Tint(), c.normalColor);
    input.InjectMouseMove(kCentre);
    Frame();
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Highlighted);
    Frame(10);  // 0.1 s fade
    EXPECT_EQ(image->Tint(), c.highlightedColor);
    input.InjectMouseButton(MouseButton::Left, true);
    Frame(1);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Pressed);
    // Four frames after the press the red channel must lie strictly between the two colours; seven
    // frames later it must have arrived.
    Frame(3);
    EXPECT_GT(image->Tint().r, c.pressedColor.r) << "still fading";
    EXPECT_LT(image->Tint().r, c.highlightedColor.r);
    Frame(7);
    EXPECT_EQ(image->Tint(), c.pressedColor);

    input.InjectMouseButton(MouseButton::Left, false);
    // The mouse still rests on the button, so Disabled has to win over Highlighted.
    button->interactable = false;
    Frame(12);
    EXPECT_EQ(button->CurrentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(image->Tint(), c.disabledColor);
    UIDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.items[0].color.r, 0.78f);
}

class SliderTest : public UITest {
protected:
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        UITest::SetUp();
        // A 400 x 40 track (200 x 20 pixels, x from 170 to 370) with a fill stretched across it.
        GameObject* track = Box("Track", nullptr, {0, 0}, {400, 40});
        slider = track->AddComponent<Slider>();
        GameObject* fillObject = Box("Fill", track, {0, 0}, {0, 0});
        fill = fillObject->GetComponent<RectTransform>();
        // The fill has no size of its own, so its width comes from the anchors the slider sets:
        // 0.5 on the 400-unit track gives 200.
        slider->fillRect = fill;
        slider->OnValueChanged.Add([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, ValueIsClampedAndChangesAreReportedOnce) {
    slider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(fill->GetRect().width, 200.0f);
    slider->SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // The value is already 1 after the clamp, so this reports nothing. SetValueWithoutNotify below
    // moves the fill but is silent too, which leaves three reports from five calls.
    slider->SetValue(1.0f);
    slider->SetValue(-0.2f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_FLOAT_EQ(fill->GetRect().width, 0.0f);
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f, 0.0f}));

    slider->wholeNumbers = true;
    slider->maxValue = 10.0f;
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.4f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheTrack) {
    input.InjectFingerDown(1, {220, 480});  // a quarter of the way along
    Frame();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-5f);
    input.InjectFingerMove(1, {320, 485});
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
    input.InjectFingerMove(1, {500, 600});  // far past the end
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    input.InjectFingerUp(1, {500, 600});
    Frame();
    // One report for each new position; lifting the finger where it already was adds none.
    ASSERT_EQ(changes.size(), 3u);

    slider->direction = Slider::Direction::RightToLeft;
    // 220 is a quarter of the way from the left, so three quarters from the right: the value is
    // 0.75 and the fill's left anchor 1 - 0.75 = 0.25.
    Tap({220, 480});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.25f) << "the fill grows from the right";

    slider->interactable = false;
    // On a slider that still listened this would give 1 - 180 / 200 = 0.1.
    Tap({350, 480});
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-5f);
}

}  // namespace
