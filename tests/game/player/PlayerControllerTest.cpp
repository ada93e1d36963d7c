#include <gtest/gtest.h>

#include "engine/input/UIHitTest.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/UISystem.h"
#include "game/BallWorld.h"
#include "game/core/IClickable.h"
#include "game/player/PlayerController.h"

namespace {

using balltest::BallWorld;
using engine::Vector2;
using engine::Vector3;

// Logs the order of drag calls. Later calls must bring the same Finger object that started the
// drag, so a second finger taking over would fail here.
struct Draggable : engine::Component, game::IDraggable {
    std::vector<std::string> calls;
    engine::Finger* finger = nullptr;
    void StartDrag(engine::Finger& f, engine::Camera&) override {
        calls.push_back("start");
        finger = &f;
    }
    void UpdateDrag(engine::Finger& f, engine::Camera&) override {
        // Runs of updates are logged as one, so the expected list does not depend on how many
        // frames a drag lasts.
        if (calls.empty() || calls.back() != "update") calls.push_back("update");
        EXPECT_EQ(&f, finger);
    }
    void CompleteDrag(engine::Finger& f, engine::Camera&) override {
        calls.push_back("complete");
        EXPECT_EQ(&f, finger);
    }
};

struct Clickable : engine::Component, game::IClickable {
    bool accept = true;
    int clicks = 0;
    bool CanClick() const override { return accept; }
    void OnClick() override { ++clicks; }
};

// The UI covers the top tenth of the screen.
struct TopBar : engine::UIHitTest {
    bool IsOverUI(const Vector2& p) const override { return p.y > 864.0f; }
};

struct PlayerControllerTest : BallWorld {
    static constexpr int kDragLayer = 9, kClickLayer = 10;
    PlayerControllerTest() {
        input->SetUIHitTest(&ui);
        controller = engine.CreateObject("Player")->AddComponent<game::PlayerController>();
        controller->dragLayer = engine::LayerMask::Of({kDragLayer});
        controller->clickLayer = engine::LayerMask::Of({kClickLayer});
        // A draggable whose collider sits on a child, and a clickable on the click layer.
        engine::GameObject* d = engine.CreateObject("Slider");
        d->transform().SetPosition({-1, 0, 0});
        draggable = d->AddComponent<Draggable>();
        // The collider and its layer are on the child while Draggable is on the parent, so the
        // controller has to look up from the object it hit.
        AddBox("Grip", {-1, 0, 0}, {0.4f, 0.4f, 0.4f}, true, &d->transform())->SetLayer(kDragLayer);
        engine::GameObject* c = AddBox("Corner", {1.5f, 0, 0}, {0.4f, 0.4f, 0.4f}, true);
        c->SetLayer(kClickLayer);
        clickable = c->AddComponent<Clickable>();
    }
    void Down(int finger, const Vector3& at) {
        input->InjectFingerDown(finger, ScreenOf(at));
        Step();
    }
    void Move(int finger, const Vector3& at) {
        input->InjectFingerMove(finger, ScreenOf(at));
        Step();
    }
    void Up(int finger, const Vector3& at) {
        input->InjectFingerUp(finger, ScreenOf(at));
        Step();
    }
    TopBar ui;
    game::PlayerController* controller = nullptr;
    Draggable* draggable = nullptr;
    Clickable* clickable = nullptr;
};

TEST_F(PlayerControllerTest, ADragFollowsItsFingerAloneUntilThatFingerLifts) {
    Down(0, {-1.2f, 0.3f, 0});  // within the cast's radius of the grip
    EXPECT_EQ(controller->CurrentDraggable(), draggable);
    Move(0, {0, 2, 0});
    // Lands on the grip, so a controller that let any finger begin a drag would log a second
    // "start".
    Down(1, {-1, 0, 0});  // a second finger on the same object: ignored for dragging
    Up(1, {-1, 0, 0});
    EXPECT_EQ(controller->CurrentDraggable(), draggable) << "lifting the second finger does not end the drag";
    Move(0, {0, 4.5f, 0});  // over the UI now: the drag goes on
    Up(0, {0, 4.5f, 0});
    // The two moves of finger 0 show up as a single "update", because Draggable merges repeats.
    EXPECT_EQ(draggable->calls, (std::vector<std::string>{"start", "update", "complete"}));
    EXPECT_EQ(controller->CurrentDraggable(), nullptr);
    EXPECT_EQ(clickable->clicks, 0) << "a drag of the drag layer clicks nothing";
}

TEST_F(PlayerControllerTest, FingersThatBeganOverTheUIOrOnNothingDoNothing) {
    engine::Vector2 top{135.0f, 900.0f};  // over the bar, above the slider in the world
    // The finger moves onto the slider and lifts there, so a controller that judged a touch by its
    // latest position would start a drag.
    input->InjectFingerDown(0, top);
    Step();
    input->InjectFingerMove(0, ScreenOf({-1, 0, 0}));  // moved off the UI onto the slider
    Step();
    input->InjectFingerUp(0, ScreenOf({-1, 0, 0}));
    Step();
    EXPECT_TRUE(draggable->calls.empty());
    Down(0, {0, -3, 0});  // nothing there
    Up(0, {0, -3, 0});
    EXPECT_TRUE(draggable->calls.empty());
    EXPECT_EQ(clickable->clicks, 0);

    // A tap that began on the bar and ended just below it, over the corner: not a click either.
    Vector3 below;
    ASSERT_TRUE(camera->ScreenPointToPlane({400.0f, 860.0f}, 0.0f, below));
    clickable->transform().SetPosition(below);
    // 868 lies inside the bar, which begins above 864, and 860 just below it. The release is over
    // the clickable, so what rules out the click is where the finger went down.
    input->InjectFingerDown(0, {400.0f, 868.0f});
    Step();
    input->InjectFingerUp(0, {400.0f, 860.0f});
    Step();
    EXPECT_EQ(clickable->clicks, 0);
    // The counterpart to the tap before: with both ends below the bar the click arrives, which
    // shows that the clickable was in reach all along.
    Down(0, below);
    Up(0, below);
    EXPECT_EQ(clickable->clicks, 1) << "the same spot, touched below the bar, clicks";
}

TEST_F(PlayerControllerTest, TapsReachTheClickableUnderTheFingerWhenItAccepts) {
    Down(0, {1.5f, 0, 0});
    Up(0, {1.5f, 0, 0});
    EXPECT_EQ(clickable->clicks, 1);
    clickable->accept = false;
    Down(0, {1.5f, 0, 0});
    Up(0, {1.5f, 0, 0});
    EXPECT_EQ(clickable->clicks, 1) << "refused";
    clickable->accept = true;
    Down(0, {1.5f, 2.5f, 0});  // beyond the click radius
    Up(0, {1.5f, 2.5f, 0});
    EXPECT_EQ(clickable->clicks, 1);
    EXPECT_TRUE(draggable->calls.empty()) << "taps on the click layer drag nothing";

    // Disabled, the controller hears no finger; enabled again, it does.
    controller->SetEnabled(false);
    Down(0, {1.5f, 0, 0});
    Up(0, {1.5f, 0, 0});
    Down(0, {-1, 0, 0});
    Up(0, {-1, 0, 0});
    EXPECT_EQ(clickable->clicks, 1);
    EXPECT_TRUE(draggable->calls.empty());
    controller->SetEnabled(true);
    Down(0, {1.5f, 0, 0});
    Up(0, {1.5f, 0, 0});
    EXPECT_EQ(clickable->clicks, 2);
}

TEST_F(PlayerControllerTest, DraggingAGateHandleThroughTheControllerStretchesTheGate) {
    game::FlexibleGate* gate = AddFlexibleGate({0, -2, 0}, 2.0f);
    // Replaces the fixture's drag layer with the one the gate's handles are on; otherwise the cast
    // would not find them.
    controller->dragLayer = engine::LayerMask::Of({kHandleLayer});
    Down(0, {1, -2, 0});
    // The controller holds the handle, not the gate, and the handle passes the drag on, as the
    // gate's own dragging state shows.
    EXPECT_EQ(controller->CurrentDraggable(), gate->rightHandle);
    EXPECT_TRUE(gate->IsDragging());
    Move(0, {0.4f, -2, 0});
    // The right handle of a gate of length 2 centred on 0 is at x = 1. Pulling it in by 0.6
    // shortens the gate by the same 0.6, to 1.4.
    EXPECT_NEAR(gate->CurrentLength(), 1.4f, 1e-2f);
    EXPECT_EQ(gate->CurrentValue(), 5);
    Up(0, {0.4f, -2, 0});
    EXPECT_FALSE(gate->IsDragging());
}

// A full-screen ad takes the screen as it opens: the drag under way ends there, its finger moves the
// gate no more, under the card or after it, and a finger put down on the card drags nothing.
TEST_F(PlayerControllerTest, AnInterstitialEndsTheDragUnderWayAndTakesEveryFingerWhileItIsUp) {
    engine.AddSystem<engine::UISystem>(input);  // the card is UI: the hit test is the UI's now
    auto& ads = engine.AddSystem<engine::LocalAdNetwork>(engine::LocalAdNetworkSettings{0, 0, 0, 5, 1});
    ads.Initialize("game", true, nullptr);
    Step();
    ads.Load("Interstitial", nullptr);
    Step();
    game::FlexibleGate* gate = AddFlexibleGate({0, -2, 0}, 2.0f);
    controller->dragLayer = engine::LayerMask::Of({kHandleLayer});
    Down(0, {1, -2, 0});
    Move(0, {0.6f, -2, 0});
    const float held = gate->CurrentLength();
    ASSERT_NEAR(held, 1.6f, 1e-2f);

    ads.Show("Interstitial", nullptr);
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_FALSE(gate->IsDragging()) << "the gate multiplies again: nobody holds it";
    EXPECT_EQ(controller->CurrentDraggable(), nullptr);
    Move(0, {0.2f, -2, 0});
    EXPECT_NEAR(gate->CurrentLength(), held, 1e-4f) << "the finger under the card moves nothing";
    Down(1, {-1, -2, 0});  // on the card, over the other handle
    Move(1, {-0.4f, -2, 0});
    EXPECT_EQ(controller->CurrentDraggable(), nullptr);
    EXPECT_NEAR(gate->CurrentLength(), held, 1e-4f);

    ads.Skip();
    Step();
    Move(0, {0.9f, -2, 0});
    EXPECT_NEAR(gate->CurrentLength(), held, 1e-4f) << "a finger the card took stays taken";
    Up(0, {0.9f, -2, 0});
    Up(1, {-0.4f, -2, 0});
    Down(0, {-1, -2, 0});
    Move(0, {-0.5f, -2, 0});
    EXPECT_NEAR(gate->CurrentLength(), held - 0.5f, 1e-2f) << "a new touch drags again";
    Up(0, {-0.5f, -2, 0});
}

}  // namespace
