/*
 * Builds small UI trees and checks the flat draw list that the UI system makes from them. Canvas
 * graphics end up in `items`, ordered by canvas and then by tree position, with colours already
 * faded by their groups; labels in the world go to `worldTexts`. The tests change the tree and
 * call BuildDrawList again on the same list, so a rebuild must replace the old contents. The last
 * test sets up its own engine to check that a UI system added late still finds what was there
 * before.
 */
#include "UITestFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/WorldText.h"
#include "engine/ui/WorldTextCover.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Reduces the list to object names, so one comparison checks both which graphics are present and
// the order they are drawn in.
std::vector<std::string> Order(const UIDrawList& list) {
    std::vector<std::string> names;
    for (const UIDrawItem& item : list.items) names.push_back(item.source->Name());
    return names;
}

// Puts visible, nested and invisible elements under one panel and checks the resulting items field
// by field. Later items are drawn over earlier ones.
TEST_F(UITest, DrawListHoldsVisibleGraphicsInTreeOrderWithGroupAlpha) {
    GameObject* panel = Box("Panel", nullptr, {0, 0}, {800, 800});
    panel->GetComponent<Image>()->color = Color(1, 0, 0, 1);
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* a = Box("A", panel, {-100, 0}, {200, 100});
    a->GetComponent<Image>()->sprite = SpritePath{"sprites/button.png"};
    a->GetComponent<Image>()->cornerRadius = 12;
    GameObject* b = Element("B", panel, {0, 0}, {300, 60});
    auto* label = b->AddComponent<Text>();
    label->text = "Hi";
    label->fontSize = 48;
    label->alignment = TextAlignment::UpperLeft;
    GameObject* c = Box("C", panel, {0, 0}, {10, 10});
    // Nested groups multiply: 0.5 from the panel times 0.5 here gives the alpha of 0.25 expected
    // for C.
    c->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* own = Box("Own", c, {0, 0}, {10, 10});
    auto* ownGroup = own->AddComponent<CanvasGroup>();
    ownGroup->alpha = 0.8f;
    // Cuts this element off from the groups of both C and the panel, so its alpha stays 0.8 and is
    // not 0.8 * 0.25 = 0.2.
    ownGroup->ignoreParentGroups = true;
    // This and the next three are left out for different reasons: an inactive object, a fully
    // transparent colour, a disabled graphic and a text without characters.
    Box("Hidden", panel, {0, 0}, {10, 10})->SetActive(false);
    Box("Clear", panel, {0, 0}, {10, 10})->GetComponent<Image>()->color = Color(1, 1, 1, 0);
    Box("Disabled", panel, {0, 0}, {10, 10})->GetComponent<Image>()->SetEnabled(false);
    Element("EmptyText", panel, {0, 0}, {10, 10})->AddComponent<Text>();

    UIDrawList list;
    ui.BuildDrawList(list);
    EXPECT_EQ(list.screenSize, Vector2(540, 960));
    ASSERT_EQ(Order(list), (std::vector<std::string>{"Panel", "A", "B", "C", "Own"}));
    EXPECT_EQ(list.items[0].kind, UIDrawItem::Kind::Rect);
    // A group also fades the graphic on its own object: the panel's alpha of 1 becomes 0.5 while
    // red stays untouched.
    EXPECT_EQ(list.items[0].color, Color(1, 0, 0, 0.5f));
    // The same Image component gives a Rect without a sprite and a Sprite with one.
    EXPECT_EQ(list.items[1].kind, UIDrawItem::Kind::Sprite);
    EXPECT_EQ(list.items[1].sprite, "sprites/button.png");
    EXPECT_FLOAT_EQ(list.items[1].cornerRadius, 12.0f);
    EXPECT_EQ(list.items[1].size, Vector2(200, 100));
    EXPECT_FLOAT_EQ(list.items[1].pixelsPerUnit, 0.5f);
    // At 0.5 pixels per unit the offset of -100 moves the centre from (270, 480) to (220, 480),
    // and the 200 by 100 box covers 100 by 50 pixels. That puts x between 170 and 270 and y
    // between 455 and 505; corners 0 and 2 are opposite each other.
    EXPECT_EQ(list.items[1].corners[0], Vector2(170, 455));
    EXPECT_EQ(list.items[1].corners[2], Vector2(270, 505));
    EXPECT_EQ(list.items[2].kind, UIDrawItem::Kind::Text);
    EXPECT_EQ(list.items[2].text, "Hi");
    EXPECT_FLOAT_EQ(list.items[2].fontSize, 48.0f);
    EXPECT_EQ(list.items[2].alignment, TextAlignment::UpperLeft);
    EXPECT_EQ(list.items[2].font, "") << "the default font";
    EXPECT_FLOAT_EQ(list.items[3].color.a, 0.25f);
    EXPECT_FLOAT_EQ(list.items[4].color.a, 0.8f) << "ignores the groups above it";

    // Setting a sibling as last draws it over the others.
    a->transform().SetAsLastSibling();
    ui.BuildDrawList(list);
    // \"Own\" follows \"C\" because a child is drawn right after its parent, before the parent's
    // next sibling.
    EXPECT_EQ(Order(list), (std::vector<std::string>{"Panel", "B", "C", "Own", "A"}));
}

// The canvas that Back sits on keeps its default order, which falls between -1 and 5. Creation
// order differs from the expected result, so only sorting can produce it.
TEST_F(UITest, CanvasesDrawBySortingOrderAndDisabledCanvasesNotAtAll) {
    Box("Back", nullptr, {0, 0}, {10, 10});
    GameObject* topObject = engine.CreateObject("Top");
    Canvas* top = topObject->AddComponent<Canvas>();
    top->sortingOrder = 5;
    Box("Front", topObject, {0, 0}, {10, 10});
    GameObject* lowObject = engine.CreateObject("Low");
    lowObject->AddComponent<Canvas>()->sortingOrder = -1;
    Box("Under", lowObject, {0, 0}, {10, 10});

    UIDrawList list;
    ui.BuildDrawList(list);
    EXPECT_EQ(Order(list), (std::vector<std::string>{"Under", "Back", "Front"}));
    top->SetEnabled(false);
    ui.BuildDrawList(list);
    EXPECT_EQ(Order(list), (std::vector<std::string>{"Under", "Back"}));
    // The object goes at once, without an engine step, so the next list must not touch its canvas
    // any more.
    engine.DestroyImmediate(lowObject);
    ui.BuildDrawList(list);
    EXPECT_EQ(Order(list), (std::vector<std::string>{"Back"}));
}

TEST_F(UITest, WorldTextsAreListedWithTheirTransformAndHeight) {
    GameObject* pop = engine.CreateObject("Popup");
    pop->transform().SetPosition({1, 2, 0});
    pop->transform().SetLocalScale({2, 2, 2});
    auto* t = pop->AddComponent<WorldText>();
    t->text = "+5";
    t->color = Color::Yellow();
    engine.CreateObject("Silent")->AddComponent<WorldText>();  // no text: nothing to draw

    UIDrawList list;
    ui.BuildDrawList(list);
    ASSERT_EQ(list.worldTexts.size(), 1u);
    const WorldTextItem& item = list.worldTexts[0];
    EXPECT_EQ(item.text, "+5");
    EXPECT_FLOAT_EQ(item.height, 0.36f);
    EXPECT_EQ(item.color, Color::Yellow());
    // Column 3 of the matrix holds the translation, and the first entry of column 0 is the scale
    // along x for an object that is not rotated.
    EXPECT_EQ(Vector3(item.localToWorld[3]), Vector3(1, 2, 0));
    EXPECT_FLOAT_EQ(item.localToWorld[0][0], 2.0f);
    pop->SetActive(false);
    ui.BuildDrawList(list);
    // Empty also means that the entry from the first build was cleared, since the same list is
    // used again.
    EXPECT_TRUE(list.worldTexts.empty());
}

// A menu's dim over the course hides the world's labels while it is up, two menus as long as either
// is, and the labels come back when the last one goes.
TEST_F(UITest, CoversOverTheWorldHideItsTextsWhileAnyIsActive) {
    engine.CreateObject("Gate Label")->AddComponent<WorldText>()->text = "X4";
    GameObject* pause = Box("Pause Dim", nullptr, {0, 0}, {1080, 1920});
    // The cover acts by being present and active; the label itself is never changed, which is why
    // it can return unaltered.
    pause->AddComponent<WorldTextCover>();
    GameObject* settings = Box("Settings Dim", nullptr, {0, 0}, {1080, 1920});
    settings->AddComponent<WorldTextCover>();
    UIDrawList list;
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.worldTexts.empty());
    pause->SetActive(false);
    ui.BuildDrawList(list);
    EXPECT_TRUE(list.worldTexts.empty()) << "the settings menu still covers the world";
    // Switches off only the component and leaves its object active, so a cover must end this way
    // as well as through SetActive.
    settings->GetComponent<WorldTextCover>()->SetEnabled(false);
    ui.BuildDrawList(list);
    EXPECT_EQ(list.worldTexts.size(), 1u);
    settings->GetComponent<WorldTextCover>()->SetEnabled(true);
    settings->SetActive(false);  // disabled twice over releases once
    pause->SetActive(true);
    pause->SetActive(false);
    ui.BuildDrawList(list);
    // Every cover that was switched on above has been switched off again, by component or by
    // object. One left behind, or one released twice, could upset the balance and show up here.
    EXPECT_EQ(list.worldTexts.size(), 1u);
}

}  // namespace

namespace {

// Canvas, image and label all exist before any UI system does, so the system cannot rely on being
// told when they are added and has to find them itself.
TEST(UISystemLateTest, ASystemAddedAfterTheUiWasBuiltFindsItsCanvases) {
    Engine engine;
    GameObject* root = engine.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    GameObject* box = engine.CreateObject("Box", &root->transform());
    box->AddComponent<RectTransform>();
    box->AddComponent<Image>();
    engine.CreateObject("Label")->AddComponent<WorldText>()->text = "7";

    // The touch input is fetched or added first because the UI system is given a pointer to it.
    UISystem& ui = engine.GetOrAddSystem<UISystem>(&engine.GetOrAddSystem<TouchInput>());
    engine.Step(1.0f / 60.0f);
    UIDrawList list;
    ui.BuildDrawList(list);
    EXPECT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.worldTexts.size(), 1u);
    // Hit testing has to know the canvas found late as well, not just drawing.
    EXPECT_TRUE(ui.IsOverUI({540, 960}));
}

}  // namespace
