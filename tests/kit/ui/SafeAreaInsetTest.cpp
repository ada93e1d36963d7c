#include <gtest/gtest.h>

#include "kit/ui/SafeAreaInset.h"
#include "tests/kit/ui/UIKitFixture.h"

namespace {

using engine::Vector2;

class SafeAreaInsetTest : public uikit::UIKitTest {
protected:
    engine::RectTransform* Element(const Vector2& anchor, const Vector2& position) {
        engine::GameObject* g = engine.CreateObject("Element", &canvas->transform());
        auto* rect = g->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = anchor;
        rect->anchoredPosition = position;
        g->AddComponent<kit::SafeAreaInset>()->sideInset = 30.0f;
        return rect;
    }
};

// Elements on a screen edge move in from it on a tall phone's screen only, each by its own edge's
// inset, and go back when the window is made shorter again.
TEST_F(SafeAreaInsetTest, EdgeElementsMoveInOnTallScreensOnly) {
    canvas->GetComponent<engine::Canvas>()->matchWidthOrHeight = 0.0f;
    struct Case {
        Vector2 anchor;
        Vector2 tall;  // its anchored position on a 9:19.5 screen
    };
    const Case cases[] = {
        {{1.0f, 1.0f}, {-110.0f - 30.0f, -110.0f - 90.0f}},  // top right: down and left
        {{0.0f, 0.0f}, {-110.0f + 30.0f, -110.0f + 60.0f}},  // bottom left: up and right
        {{0.5f, 1.0f}, {-110.0f, -110.0f - 90.0f}},          // top centre: down only
        {{0.5f, 0.5f}, {-110.0f, -110.0f}},                  // centred: stays
    };
    std::vector<engine::RectTransform*> rects;
    for (const Case& c : cases) rects.push_back(Element(c.anchor, {-110.0f, -110.0f}));
    engine.Step(uikit::kFrame);
    for (auto* r : rects) EXPECT_EQ(r->anchoredPosition, Vector2(-110.0f, -110.0f)) << "9:16 is not tall";

    input.SetScreenSize({540, 1170});
    engine.Step(uikit::kFrame);
    for (size_t i = 0; i < rects.size(); ++i) EXPECT_EQ(rects[i]->anchoredPosition, cases[i].tall) << i;
    engine.Step(uikit::kFrame);
    EXPECT_EQ(rects[0]->anchoredPosition, cases[0].tall) << "applied once, not every frame";

    rects[0]->anchoredPosition += Vector2(0.0f, 5.0f);  // something else moves it meanwhile
    input.SetScreenSize({540, 960});
    engine.Step(uikit::kFrame);
    EXPECT_EQ(rects[0]->anchoredPosition, Vector2(-110.0f, -105.0f));
    EXPECT_EQ(rects[1]->anchoredPosition, Vector2(-110.0f, -110.0f));
}

}  // namespace
