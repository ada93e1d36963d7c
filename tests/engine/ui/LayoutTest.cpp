/*
 * Tests how a RectTransform becomes a rectangle in screen pixels. The canvas first turns the
 * screen size into a scale factor; anchors, pivot, position and size then place an element inside
 * its parent's rectangle, and the transform's scale and rotation act about the pivot. The tests
 * read the result through ScreenRect and GetRect, and also go backwards by setting a size or a
 * screen position. Unless a test changes the screen, it is 540 x 960 with a scale of 0.5, so pixel
 * values are half the canvas units.
 */
#include <cmath>

#include "UITestFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

void ExpectRect(const Rect& r, const Rect& want, const char* name) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << name;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << name;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << name;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << name;
}

TEST_F(UITest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // The reference is 1080 x 1920. At 1080 x 960 the width ratio is 1 and the height ratio 0.5;
    // match 0 takes the first and match 1 the second. Halfway, the blend is the geometric mean,
    // sqrt(1 * 0.5), about 0.707, and not the average 0.75.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 960}, 0.0f, 1.0f},
        {{1080, 960}, 1.0f, 0.5f},
        {{1080, 960}, 0.5f, std::sqrt(0.5f)},
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        input.SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
        // Canvas size and scale must undo each other, so that the canvas covers the whole screen
        // width.
        EXPECT_NEAR(canvas->Size().x * canvas->ScaleFactor(), c.screen.x, 1e-3f);
    }
}

TEST_F(UITest, ScreenRectFollowsAnchorsPivotPositionSizeScaleAndRotation) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Vector3 scale;
        float rotationZ;
        Rect screen;  // pixels on the 540 x 960 screen (half a pixel per unit)
    };
    // Size is added to the span between the anchors. For "stretched with margins" that is 1080 -
    // 100 = 980 by 1920 - 200 = 1720 units, or 490 x 860 pixels. With equal anchors the span is
    // zero and size is the size itself. The quarter turn expects the upright bounds of the turned
    // element, so 100 x 50 becomes 50 x 100 about the same centre.
    const Case cases[] = {
        {"centred",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {1, 1, 1},
         0,
         {220, 455, 100, 50}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-100, -200},
         {1, 1, 1},
         0,
         {25, 50, 490, 860}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 100}, {1, 1, 1}, 0, {5, 10, 50, 50}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -10},
         {200, 100},
         {1, 1, 1},
         0,
         {435, 905, 100, 50}},
        {"scaled about the pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {2, 2, 1},
         0,
         {170, 430, 200, 100}},
        {"scaled about a corner pivot",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {200, 100},
         {2, 2, 1},
         0,
         {270, 480, 200, 100}},
        {"turned a quarter",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {200, 100},
         {1, 1, 1},
         90,
         {245, 430, 50, 100}},
    };
    for (const Case& c : cases) {
        GameObject* g = Element(c.name, nullptr, c.position, c.size, c.anchorMin, c.anchorMax);
        auto* rt = g->GetComponent<RectTransform>();
        rt->pivot = c.pivot;
        g->transform().SetLocalScale(c.scale);
        g->transform().SetLocalEulerAngles({0, 0, c.rotationZ});
        ExpectRect(rt->ScreenRect(), c.screen, c.name);
        engine.DestroyImmediate(g);
    }
}

TEST_F(UITest, ChildrenLayOutInsideTheirParentsRectangle) {
    // The parent's centre is 50 pixels right of the screen's, so it covers x 270 to 370 and y 455
    // to 505. Its left half ends at x 320, and the corner box reaches back 10 pixels from (320,
    // 505).
    GameObject* parent = Element("Parent", nullptr, {100, 0}, {200, 100});
    // Left half of the parent, then a 20-unit box in that half's top-right corner.
    GameObject* half = Element("Half", parent, {0, 0}, {0, 0}, {0, 0}, {0.5f, 1});
    GameObject* corner = Element("Corner", half, {0, 0}, {20, 20}, {1, 1}, {1, 1});
    corner->GetComponent<RectTransform>()->pivot = {1, 1};
    ExpectRect(half->GetComponent<RectTransform>()->ScreenRect(), {270, 455, 50, 50}, "half");
    ExpectRect(corner->GetComponent<RectTransform>()->ScreenRect(), {310, 495, 10, 10}, "corner");
    // A parent's scale carries down to its children.
    parent->transform().SetLocalScale({2, 1, 1});
    // Doubled about its centre, the parent covers x 220 to 420, so its left half starts at 220 and
    // is 100 wide.
    ExpectRect(half->GetComponent<RectTransform>()->ScreenRect(), {220, 455, 100, 50},
               "half of a wide parent");
    // An object without a RectTransform passes its parent's rectangle through.
    GameObject* plain = engine.CreateObject("Plain", &parent->transform());
    GameObject* inPlain = Element("InPlain", plain, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    ExpectRect(inPlain->GetComponent<RectTransform>()->ScreenRect(),
               parent->GetComponent<RectTransform>()->ScreenRect(), "through a plain object");
}

TEST_F(UITest, SizeAndScreenPositionCanBeSetThroughTheLayout) {
    GameObject* bar = Element("Bar", nullptr, {0, 0}, {-100, 40}, {0, 0.5f}, {1, 0.5f});
    auto* rt = bar->GetComponent<RectTransform>();
    EXPECT_NEAR(rt->GetRect().width, 980.0f, 1e-3f);
    // The anchors already span 1080 units, so to reach 300 the stored size has to become 300 -
    // 1080 = -780.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_NEAR(rt->GetRect().width, 300.0f, 1e-3f);
    EXPECT_EQ(rt->anchorMin, Vector2(0, 0.5f)) << "anchors stay";
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 64);
    EXPECT_NEAR(rt->GetRect().height, 64.0f, 1e-3f);

    GameObject* parent = Element("Parent", nullptr, {200, -300}, {400, 400});
    parent->transform().SetLocalScale({1.5f, 1.5f, 1});
    GameObject* dot = Element("Dot", parent, {0, 0}, {10, 10}, {0, 1}, {0, 1});
    auto* dotRt = dot->GetComponent<RectTransform>();
    // The setter has to undo the parent's scale as well as the canvas's. The dot's anchor, the
    // parent's top-left corner, is at (220, 480), and one unit is 0.5 * 1.5 = 0.75 pixels. The
    // move of (-120, 220) pixels is therefore (-160, 293.3) units.
    dotRt->SetScreenPosition({100, 700});
    EXPECT_NEAR(dotRt->ScreenPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(dotRt->ScreenPosition().y, 700.0f, 1e-3f);
    // The dot is 10 * 0.75 = 7.5 pixels wide, so it reaches 3.75 pixels to each side: one pixel
    // off is inside, 20 are outside.
    EXPECT_TRUE(dotRt->ContainsScreenPoint({101, 701}));
    EXPECT_FALSE(dotRt->ContainsScreenPoint({120, 700}));
}

TEST_F(UITest, ElementsOffACanvasHaveNoScreenRectangle) {
    GameObject* loose = engine.CreateObject("Loose");
    auto* rt = loose->AddComponent<RectTransform>();
    Vector2 corners[4];
    EXPECT_FALSE(rt->GetScreenCorners(corners));
    EXPECT_EQ(rt->ScreenRect(), Rect());
    // The local rectangle needs no canvas: the default 100 x 100 lies around a centred pivot. It
    // contains (0, 0), yet the screen test below must say no.
    EXPECT_EQ(rt->GetRect(), Rect(-50, -50, 100, 100));
    EXPECT_FALSE(rt->ContainsScreenPoint({0, 0}));
    // Without a canvas there is no mapping from pixels, so the call has to leave the position
    // alone.
    rt->SetScreenPosition({10, 10});
    EXPECT_EQ(rt->anchoredPosition, Vector2(0, 0));
    EXPECT_EQ(rt->GetCanvas(), nullptr);
}

}  // namespace
