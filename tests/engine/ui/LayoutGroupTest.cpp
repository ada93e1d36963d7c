#include "engine/ui/LayoutGroup.h"

#include "UITestFixture.h"

using namespace engine;
using namespace engine::testing;

namespace {

// The child's rectangle in its group's space, from the group's lower-left corner.
Rect InGroup(GameObject* child) {
    auto* r = child->GetComponent<RectTransform>();
    Vector2 size = r->sizeDelta;
    Vector2 corner = r->anchoredPosition - r->pivot * size;
    return Rect(corner.x, corner.y, size.x, size.y);
}

void ExpectRect(GameObject* child, Rect want) {
    Rect r = InGroup(child);
    EXPECT_NEAR(r.x, want.x, 1e-3f) << child->Name();
    EXPECT_NEAR(r.y, want.y, 1e-3f) << child->Name();
    EXPECT_NEAR(r.width, want.width, 1e-3f) << child->Name();
    EXPECT_NEAR(r.height, want.height, 1e-3f) << child->Name();
}

class LayoutGroupTest : public UITest {
protected:
    GameObject* group = nullptr;
    LayoutGroup* layout = nullptr;
    void SetUp() override {
        UITest::SetUp();
        group = Element("Group", nullptr, {0, 0}, {400, 600});
        layout = group->AddComponent<LayoutGroup>();
        layout->spacing = 10;
        layout->paddingLeft = 20;
        layout->paddingRight = 40;
        layout->paddingTop = 30;
        layout->paddingBottom = 50;
    }
};

TEST_F(LayoutGroupTest, AVerticalGroupStacksActiveChildrenFromTheTop) {
    // The template sits first and is hidden: it takes no place.
    GameObject* hidden = Element("Template", group, {0, 0}, {100, 80});
    hidden->SetActive(false);
    GameObject* a = Element("A", group, {5, 5}, {100, 80});
    GameObject* b = Element("B", group, {0, 0}, {200, 60}, {0.5f, 0.5f}, {0.5f, 0.5f});
    b->GetComponent<RectTransform>()->pivot = {0, 1};
    GameObject* c = Element("C", group, {0, 0}, {-40, 50}, {0, 0.5f}, {1, 0.5f});  // 360 wide
    struct Case {
        TextAlignment alignment;
        float top;        // y of the first child's top edge
        float crossFrac;  // where a narrower child sits in the 340-wide free space
    };
    // Free space: x 20..360 (340 wide), y 50..570 (520 tall); the block is 80 + 60 + 50 + 2 * 10 = 210.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 570, 0.0f},
        {TextAlignment::MiddleCenter, 570 - (520 - 210) * 0.5f, 0.5f},
        {TextAlignment::LowerRight, 50 + 210, 1.0f},
    };
    for (const Case& k : cases) {
        layout->childAlignment = k.alignment;
        layout->Layout();
        ExpectRect(a, {20 + (340 - 100) * k.crossFrac, k.top - 80, 100, 80});
        ExpectRect(b, {20 + (340 - 200) * k.crossFrac, k.top - 150, 200, 60});
        ExpectRect(c, {20 + (340 - 360) * k.crossFrac, k.top - 210, 360, 50});
    }
    EXPECT_EQ(b->GetComponent<RectTransform>()->anchorMin, Vector2(0.0f)) << "the group drives anchors";
}

TEST_F(LayoutGroupTest, AHorizontalGroupSharesTheLengthAndStretchesAcross) {
    layout->axis = LayoutGroup::Axis::Horizontal;
    layout->expandChildren = true;
    layout->stretchAcross = true;
    GameObject* a = Element("A", group, {0, 0}, {50, 50});
    GameObject* b = Element("B", group, {0, 0}, {70, 20});
    layout->Layout();
    // Free width 340 less one gap, shared by two; full free height 520.
    ExpectRect(a, {20, 50, 165, 520});
    ExpectRect(b, {195, 50, 165, 520});
}

TEST_F(LayoutGroupTest, ANewChildTakesItsPlaceBeforeTheFrameIsDrawn) {
    GameObject* a = Element("A", group, {0, 0}, {100, 80});
    Frame();
    ExpectRect(a, {20 + 120, 570 - 80, 100, 80});
    GameObject* b = Element("B", group, {0, 0}, {100, 80});
    a->SetActive(false);
    Frame();
    ExpectRect(b, {20 + 120, 570 - 80, 100, 80});
    // On the screen: the group is centred on the 540 x 960 screen at half a pixel per canvas unit.
    Rect screen = b->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(screen.x, 270 - 100 + 70, 1e-3f);
    EXPECT_NEAR(screen.y, 480 - 150 + 245, 1e-3f);
}

}  // namespace
