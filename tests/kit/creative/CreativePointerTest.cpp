// The on-screen pointer: it follows the primary pointer, swaps its image while pressed, fades in only
// while pressed, leaves rings in turn on real time, and hides the system cursor while it is on.
#include <gtest/gtest.h>

#include "engine/core/Platform.h"
#include "kit/modules/creative/CreativePointer.h"
#include "tests/kit/ui/UIKitFixture.h"

namespace {

using engine::Vector2;

// Builds the pointer by hand instead of loading a scene and drives it with injected input.
// Positions are read back in screen space, the space the injected coordinates use, so the two can
// be compared directly.
class CreativePointerTest : public uikit::UIKitTest {
protected:
    // A pointer with its two images and `rings` rings, set up before it is created.
    kit::CreativePointer* Make(int rings, bool showOnlyWhenHold = true,
                               engine::Color fadeOut = engine::Color::White()) {
        // The fields are filled in after AddComponent has returned, so the build bracket stays
        // open until the images and rings are in place. Closing it earlier would bring the pointer
        // to life without them.
        engine.BeginBuild();
        engine::GameObject* holder = Element("Creative", nullptr, {0, 0}, {0, 0});
        auto* p = holder->AddComponent<kit::CreativePointer>();
        engine::GameObject* pointer = Element("Pointer", holder, {0, 0}, {120, 120});
        p->pointer = pointer->AddComponent<engine::CanvasGroup>();
        p->pointer->alpha = 0.0f;
        p->mainImage = Element("Main", pointer)->AddComponent<engine::Image>();
        p->holdImage = Element("Hold", pointer)->AddComponent<engine::Image>();
        for (int i = 0; i < rings; ++i) {
            engine::GameObject* ring = Element("Ring", holder, {0, 0}, {64, 64});
            // Rings wait inactive; it is a press that switches one on.
            ring->SetActive(false);
            p->clicks.push_back(ring->AddComponent<engine::Image>());
        }
        p->showOnlyWhenHold = showOnlyWhenHold;
        p->fadeOutColor = fadeOut;
        engine.EndBuild();
        return p;
    }
    Vector2 PointerAt(kit::CreativePointer* p) {
        return p->pointer->GetComponent<engine::RectTransform>()->ScreenPosition();
    }
    Vector2 RingAt(engine::Image* ring) {
        return ring->GetComponent<engine::RectTransform>()->ScreenPosition();
    }
    // Runs one frame, so the press has been handled on return. The finger then stays down through
    // later frames until Release.
    void Press(Vector2 at) {
        input.InjectFingerDown(1, at);
        Frames(1);
    }
    void Release(Vector2 at) {
        input.InjectFingerUp(1, at);
        Frames(1);
    }
};

TEST_F(CreativePointerTest, ItGlidesAfterTheMouseAndSwapsImagesWhilePressed) {
    kit::CreativePointer* p = Make(1);
    input.InjectMouseMove({400, 600});
    Frames(1);
    const Vector2 first = PointerAt(p);
    EXPECT_GT(first.x, 270.0f) << "moved toward the mouse";
    EXPECT_LT(first.x, 400.0f) << "but only part of the way in one frame";
    // Each frame covers only part of the distance left, so the pointer nears the mouse gradually
    // and is compared with a tolerance.
    Frames(30);
    EXPECT_NEAR(PointerAt(p).x, 400.0f, 0.5f);
    EXPECT_NEAR(PointerAt(p).y, 600.0f, 0.5f);
    EXPECT_TRUE(p->mainImage->gameObject().ActiveSelf());
    EXPECT_FALSE(p->holdImage->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(p->pointer->Alpha(), 0.0f) << "faded out while not pressed";

    input.InjectMouseButton(engine::MouseButton::Left, true);
    Frames(1);
    EXPECT_TRUE(p->holdImage->gameObject().ActiveSelf());
    EXPECT_FALSE(p->mainImage->gameObject().ActiveSelf());
    EXPECT_NEAR(p->pointer->Alpha(), 0.4f, 1e-4f) << "fixed step 0.02 x fade speed 20 of the way";
    // Each fixed step closes 0.4 of what is left, giving 0.4, 0.64, 0.784 and so on. The alpha
    // nears 1 step by step, hence the tolerance here and on the way back to 0.
    Frames(20);
    EXPECT_NEAR(p->pointer->Alpha(), 1.0f, 1e-3f);
    input.InjectMouseButton(engine::MouseButton::Left, false);
    Frames(20);
    EXPECT_NEAR(p->pointer->Alpha(), 0.0f, 1e-3f);

    // Axis and offset change where it goes.
    p->axis = {0.5f, 1.0f};
    p->offset = {10.0f, -20.0f};
    Frames(40);
    // The mouse is still at (400, 600), so x settles at 400 * 0.5 + 10 = 210 and y at 600 * 1 - 20
    // = 580.
    EXPECT_NEAR(PointerAt(p).x, 210.0f, 0.5f);
    EXPECT_NEAR(PointerAt(p).y, 580.0f, 0.5f);
}

TEST_F(CreativePointerTest, WithoutShowOnlyWhenHoldTheAlphaStays) {
    kit::CreativePointer* p = Make(1, false);
    // A value between the two ends of the fade, so that a step toward either 0 or 1 would show.
    // The images are still swapped, as that does not depend on the switch.
    p->pointer->SetAlpha(0.7f);
    Press({100, 100});
    Frames(10);
    EXPECT_FLOAT_EQ(p->pointer->Alpha(), 0.7f);
    EXPECT_TRUE(p->holdImage->gameObject().ActiveSelf());
    Release({100, 100});
    EXPECT_FLOAT_EQ(p->pointer->Alpha(), 0.7f);
    EXPECT_TRUE(p->mainImage->gameObject().ActiveSelf());
}

TEST_F(CreativePointerTest, ATouchStartsWhereTheFingerLandsAndLeavesARingThere) {
    kit::CreativePointer* p = Make(2);
    Press({100, 700});
    EXPECT_NEAR(PointerAt(p).x, 100.0f, 0.5f) << "no mouse before it: the pointer jumps to the finger";
    EXPECT_NEAR(PointerAt(p).y, 700.0f, 0.5f);
    engine::Image* ring = p->clicks[0];
    EXPECT_TRUE(ring->gameObject().ActiveSelf());
    EXPECT_NEAR(RingAt(ring).x, 100.0f, 0.5f);
    EXPECT_NEAR(RingAt(ring).y, 700.0f, 0.5f);
    EXPECT_LT(ring->transform().LocalScale().x, 1.0f) << "grows from nothing";
    Run(1.1f);
    EXPECT_FLOAT_EQ(ring->transform().LocalScale().x, 5.0f);
    EXPECT_EQ(ring->color, engine::Color::White()) << "a white fade colour only grows";
    // The index names the ring for the next press. One press has used ring 0, so ring 1 is next.
    EXPECT_EQ(p->ClickIndex(), 1);
}

TEST_F(CreativePointerTest, RingsAreUsedInTurnOnRealTimeAndTheOldestRestarts) {
    kit::CreativePointer* p = Make(2, true, engine::Color{1, 1, 1, 0});
    engine.time().SetTimeScale(0.0f);  // a paused game does not stop the rings
    Press({100, 100});
    Release({100, 100});
    Press({300, 300});
    Release({300, 300});
    EXPECT_NEAR(RingAt(p->clicks[1]).x, 300.0f, 0.5f);
    Run(0.3f);
    // Kept to compare with after the third press: a smaller scale then shows that the ring started
    // over instead of growing on.
    const float grown = p->clicks[0]->transform().LocalScale().x;
    EXPECT_GT(grown, 1.0f);
    EXPECT_LT(p->clicks[0]->color.a, 1.0f);
    Press({500, 500});  // a third press reuses the first ring, from the start
    EXPECT_NEAR(RingAt(p->clicks[0]).x, 500.0f, 0.5f);
    EXPECT_LT(p->clicks[0]->transform().LocalScale().x, grown);
    // The second ring has now had its 0.3 s and this 0.6 s, long enough for its fade to finish,
    // and the third press did not touch it.
    Run(0.6f);
    EXPECT_FLOAT_EQ(p->clicks[1]->color.a, 0.0f) << "a transparent fade colour fades the ring out";
    // Three presses took rings 0, 1 and 0, so the index has wrapped round and stands at 1 again.
    EXPECT_EQ(p->ClickIndex(), 1);
}

TEST_F(CreativePointerTest, TheSystemCursorIsHiddenWhileThePointerIsOn) {
    kit::CreativePointer* p = Make(1);
    EXPECT_FALSE(engine.platform().CursorVisible());
    // Stands in for other code that shows the cursor; the focus change is what makes the pointer
    // hide it again.
    engine.platform().SetCursorVisible(true);
    engine.NotifyFocusChanged(false);
    EXPECT_FALSE(engine.platform().CursorVisible()) << "hidden again on a focus change";
    engine.NotifyFocusChanged(true);
    // Starts a ring growing before the pointer is switched off, so that an unchanged scale half a
    // second later means the growth was stopped.
    Press({100, 100});
    p->gameObject().SetActive(false);
    EXPECT_TRUE(engine.platform().CursorVisible()) << "given back when the pointer goes";
    const float scale = p->clicks[0]->transform().LocalScale().x;
    Run(0.5f);
    EXPECT_FLOAT_EQ(p->clicks[0]->transform().LocalScale().x, scale) << "the rings stop with it";
}

}  // namespace
