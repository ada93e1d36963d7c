/*
 * Tests which object gets pointer events, and in what order, when fingers and the mouse act on
 * overlapping or nested elements. Recorder components append "Name:event" strings to one shared
 * journal, and the tests compare that journal after stepping frames. A pointer is first matched to
 * the topmost graphic that accepts it; the event then climbs from there to the nearest object that
 * handles it. Input is injected first and routed by the following Frame, so the frames between
 * calls are part of each sequence.
 */
#include "UITestFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::testing;

namespace {

// Screen centre in pixels; boxes below are placed around it.
const Vector2 kCentre(270, 480);

class PointerRoutingTest : public UITest {
protected:
    std::vector<std::string> journal;

    // The recorder keeps a pointer to the fixture's journal, so recorders on different objects
    // write into one sequence and their relative order can be checked.
    GameObject* Clickable(const std::string& name, GameObject* parent, Vector2 position, Vector2 size) {
        GameObject* g = Box(name, parent, position, size);
        g->AddComponent<ClickRecorder>(&journal);
        return g;
    }
    std::vector<std::string> Only(const std::string& event) const {
        std::vector<std::string> out;
        for (auto& j : journal)
            if (j.ends_with(":" + event)) out.push_back(j);
        return out;
    }
};

TEST_F(PointerRoutingTest, TheTopMostElementBySiblingOrderGetsTheClick) {
    // In pixels A covers x 220 to 320 and B 245 to 345. The centre is in both, and 340 only in B.
    GameObject* a = Clickable("A", nullptr, {0, 0}, {200, 200});
    Clickable("B", nullptr, {50, 0}, {200, 200});
    Tap(kCentre);
    EXPECT_EQ(Only("click"), (std::vector<std::string>{"B:click"}));

    journal.clear();
    a->transform().SetAsLastSibling();
    Tap(kCentre);
    EXPECT_EQ(Only("click"), (std::vector<std::string>{"A:click"}));

    journal.clear();
    Tap({kCentre.x + 70, kCentre.y});  // only B reaches this far right
    EXPECT_EQ(Only("click"), (std::vector<std::string>{"B:click"}));
    journal.clear();
    Tap({10, 10});
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerRoutingTest, WhatLetsThePointerThroughToTheElementBelow) {
    struct Case {
        const char* name;
        void (*cover)(GameObject* top);
        bool reachesBelow;
    };
    // Each cover function changes Top, which lies over Below. A group that is not interactable
    // still takes the pointer, while one that does not block raycasts lets it through, even when
    // it sits on the parent. A graphic that is not a target, is disabled or inactive, or has no
    // area cannot be hit.
    const Case cases[] = {
        {"nothing", [](GameObject*) {}, false},
        {"group not blocking", [](GameObject* t) { t->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         true},
        {"parent group not blocking",
         [](GameObject* t) {
             t->transform().Parent()->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         true},
        {"group not interactable",
         [](GameObject* t) { t->AddComponent<CanvasGroup>()->interactable = false; }, false},
        {"not a raycast target", [](GameObject* t) { t->GetComponent<Image>()->raycastTarget = false; },
         true},
        {"inactive", [](GameObject* t) { t->SetActive(false); }, true},
        {"graphic disabled", [](GameObject* t) { t->GetComponent<Image>()->SetEnabled(false); }, true},
        {"scaled to nothing",
         [](GameObject* t) {
             t->transform().SetLocalScale({0, 0, 1});
         },
         true},
    };
    for (const Case& c : cases) {
        journal.clear();
        GameObject* below = Clickable("Below", nullptr, {0, 0}, {200, 200});
        // Stretched over the whole canvas but without a graphic, the holder takes no pointer
        // itself; it gives the parent group case a parent to put the group on.
        GameObject* holder = Element("Holder", nullptr, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        GameObject* top = Clickable("Top", holder, {0, 0}, {200, 200});
        c.cover(top);
        // True in every case, since Below still covers the centre when Top does not count.
        EXPECT_EQ(ui.IsOverUI(kCentre), true) << c.name;
        Tap(kCentre);
        EXPECT_EQ(Only("click"), (std::vector<std::string>{c.reachesBelow ? "Below:click" : "Top:click"}))
            << c.name;
        // The next case reuses the same place and names, so leftovers would take its tap.
        engine.DestroyImmediate(below);
        engine.DestroyImmediate(holder);
    }
    // With the last pair destroyed, nothing may be left to hit.
    EXPECT_FALSE(ui.IsOverUI(kCentre));
}

TEST_F(PointerRoutingTest, ClicksBubbleToTheNearestHandlerAndLabelsDoNotBlock) {
    GameObject* button = Clickable("Button", nullptr, {0, 0}, {300, 120});
    Box("Icon", button, {-100, 0}, {60, 60});  // a graphic without handlers
    GameObject* caption = Element("Caption", nullptr, {0, 0}, {300, 120});
    caption->AddComponent<Text>()->text = "Play";  // a sibling drawn over the button
    // Lands on the icon, which covers x 205 to 235, and climbs to its parent, the button. The
    // caption covers both taps but is a sibling, so had it been hit, the event could not have
    // climbed to the button.
    Tap({kCentre.x - 50, kCentre.y});
    Tap(kCentre);
    EXPECT_EQ(Only("click"), (std::vector<std::string>{"Button:click", "Button:click"}));
}

TEST_F(PointerRoutingTest, ClickNeedsPressAndReleaseOnTheSameHandler) {
    Clickable("A", nullptr, {-200, 0}, {200, 200});
    Clickable("B", nullptr, {200, 0}, {200, 200});
    input.InjectFingerDown(1, {170, 480});  // over A
    Frame();
    input.InjectFingerMove(1, {370, 480});  // over B
    Frame();
    input.InjectFingerUp(1, {370, 480});
    Frame();
    // A was pressed, so A gets the up even though the finger is over B by then. B gets only enter
    // and exit: without a press of its own there is no down, up or click.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));
}

TEST_F(PointerRoutingTest, TouchEntersOnDownAndExitsOnUpWhileTheMouseHovers) {
    GameObject* panel = Clickable("Panel", nullptr, {0, 0}, {400, 400});
    Clickable("Child", panel, {0, 0}, {100, 100});
    // 80 pixels right of centre is on the panel, which reaches 100 pixels, but off the child,
    // which reaches 25.
    Tap({kCentre.x + 80, kCentre.y});
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click",
                                                 "Panel:exit"}));

    journal.clear();
    input.InjectMouseMove({kCentre.x + 80, kCentre.y});
    Frame();
    input.InjectMouseMove(kCentre);  // onto the child: the panel stays entered
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Panel:enter", "Child:enter"}));
    journal.clear();
    input.InjectMouseButton(MouseButton::Left, true);
    Frame();
    input.InjectMouseButton(MouseButton::Left, false);
    Frame();
    // Only the child hears the click, as it is the nearest handler; the panel's recorder stays
    // silent. Unlike a lifted finger, a released mouse button brings no exit.
    EXPECT_EQ(journal, (std::vector<std::string>{"Child:down", "Child:up", "Child:click"}))
        << "still hovering";
    journal.clear();
    input.InjectMouseMove({kCentre.x + 80, kCentre.y});
    Frame();
    input.InjectMouseLeave();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Child:exit", "Panel:exit"}));
}

TEST_F(PointerRoutingTest, DragsReportPressAndCurrentPositionsAfterTheThreshold) {
    GameObject* knob = Box("Knob", nullptr, {0, 0}, {200, 200});
    auto* drag = knob->AddComponent<DragRecorder>(&journal);
    input.InjectFingerDown(2, kCentre);
    Frame();
    input.InjectFingerMove(2, kCentre + Vector2(3, 0));
    Frame();
    EXPECT_TRUE(journal.empty()) << "below the threshold";
    // The move that passes the threshold gives both begin and the first drag, in one frame.
    input.InjectFingerMove(2, kCentre + Vector2(0, 30));
    Frame();
    Frame();                                               // no movement: no drag event
    input.InjectFingerMove(2, kCentre + Vector2(0, 300));  // off the knob: the drag keeps going
    Frame();
    // The last 10 pixels arrive together with the lift, so they show up in the position of the end
    // event and not as another drag.
    input.InjectFingerUp(2, kCentre + Vector2(0, 310));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Knob:begin", "Knob:drag", "Knob:drag", "Knob:end"}));
    ASSERT_EQ(drag->events.size(), 4u);
    EXPECT_EQ(drag->events[1].pressPosition, kCentre);
    EXPECT_EQ(drag->events[1].position, kCentre + Vector2(0, 30));
    // Delta counts from the previous drag event: 300 - 30 = 270, not from the press.
    EXPECT_EQ(drag->events[2].delta, Vector2(0, 270));
    EXPECT_TRUE(drag->events[2].dragging);
    EXPECT_EQ(drag->events[2].pointerId, 2);
    EXPECT_EQ(drag->events[3].position, kCentre + Vector2(0, 310));
}

TEST_F(PointerRoutingTest, ADragTakenByAChildEndsTheParentsPressWithoutAClick) {
    GameObject* card = Clickable("Card", nullptr, {0, 0}, {400, 400});
    Box("Strip", card, {0, 0}, {400, 100})->AddComponent<DragRecorder>(&journal);
    Tap(kCentre);  // a tap on the strip still clicks the card
    EXPECT_EQ(Only("click"), (std::vector<std::string>{"Card:click"}));

    journal.clear();
    input.InjectFingerDown(1, kCentre);
    Frame();
    // After 40 pixels the finger is still on the card, so press and release share a handler; it is
    // the drag that rules out the click. The card therefore gets its up before the strip's begin,
    // and only the exit waits for the lift.
    input.InjectFingerMove(1, kCentre + Vector2(40, 0));
    Frame();
    input.InjectFingerUp(1, kCentre + Vector2(40, 0));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Card:enter", "Card:down", "Card:up", "Strip:begin",
                                                 "Strip:drag", "Strip:end", "Card:exit"}));
}

TEST_F(PointerRoutingTest, FingersKnowWhetherTheyAreOrStartedOverTheUI) {
    Box("Hud", nullptr, {0, 0}, {200, 200});
    bool startedOver = false;
    // Read inside the callback, so the finger must already know what it is over when the event is
    // raised.
    input.OnFingerDown.Add([&](Finger& f) { startedOver = f.StartedOverUI(); });
    input.InjectFingerDown(1, kCentre);
    Frame();
    EXPECT_TRUE(startedOver);
    input.InjectFingerMove(1, {10, 10});
    Frame();
    Finger* f = input.GetFinger(1);
    // Where the finger started is kept for the whole touch, while IsOverUI follows its current
    // position.
    EXPECT_TRUE(f->StartedOverUI());
    EXPECT_FALSE(f->IsOverUI());
    input.InjectFingerUp(1, {10, 10});
    input.InjectFingerDown(3, {10, 10});
    Frame();
    EXPECT_FALSE(startedOver);
}

// Destroys its own object when clicked.
class SelfDestruct : public Component, public IPointerClickHandler {
public:
    // This destroys the component whose method is running, so nothing may touch its members after
    // the call.
    void OnPointerClick(const PointerEventData&) override { engine().DestroyImmediate(&gameObject()); }
};

TEST_F(PointerRoutingTest, AHandlerDestroyingItsObjectStopsTheRestSafely) {
    GameObject* g = Box("Doomed", nullptr, {0, 0}, {200, 200});
    g->AddComponent<SelfDestruct>();
    // Added after SelfDestruct, this recorder would be next to hear the click. With the object
    // gone it must not be called, and no exit follows either; the down and up came before the
    // click and are still recorded.
    g->AddComponent<ClickRecorder>(&journal);
    Tap(kCentre);
    EXPECT_EQ(Only("click"), std::vector<std::string>{});
    EXPECT_EQ(journal, (std::vector<std::string>{"Doomed:enter", "Doomed:down", "Doomed:up"}));
    // A second tap in the same place checks that routing keeps no hold on the destroyed object.
    Tap(kCentre);
    EXPECT_FALSE(ui.IsOverUI(kCentre));
}

}  // namespace
