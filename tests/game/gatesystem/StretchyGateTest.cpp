/*
 * Checks a gate whose multiplier falls as it gets longer, first by setting the length directly and
 * then by dragging. The fixture builds the gate with its centre at x = 0.5, off the middle of the
 * screen, so that left and right are judged from the gate and not from the screen. Drags go
 * straight to the gate with a real finger and camera, with no player controller in between.
 */
#include <gtest/gtest.h>

#include "game/BallWorld.h"
#include "game/core/PlayPlane.h"
#include "game/gatesystem/StretchyGate.h"

namespace {

using balltest::BallWorld;
using engine::Vector3;
using game::StretchyGate;

struct StretchyGateTest : BallWorld {
    StretchyGateTest() {
        // The parts, the label and the start length are all assigned before EndBuild, so the gate
        // is complete when building ends.
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Stretchy Gate");
        g->transform().SetPosition({0.5f, 1.0f, 0.0f});
        gate = g->AddComponent<StretchyGate>();
        gate->mainBody = engine.CreateObject("Bar", &g->transform());
        gate->mainBody->transform().SetLocalScale({1.0f, 0.2f, 0.3f});
        gate->rightHandle = engine.CreateObject("Right", &g->transform());
        gate->leftHandle = engine.CreateObject("Left", &g->transform());
        gate->valueText = engine.CreateObject("Label", &g->transform())->AddComponent<engine::WorldText>();
        gate->startLength = 2.0f;
        engine.EndBuild();
    }
    void Press(const Vector3& at) {
        input->InjectFingerDown(0, ScreenOf(at));
        // The injected touch needs a frame before GetFinger can hand out the finger that StartDrag
        // reads.
        Step();
        gate->StartDrag(*input->GetFinger(0), *camera);
    }
    void MoveTo(const Vector3& at) {
        input->InjectFingerMove(0, ScreenOf(at));
        Step();
        gate->UpdateDrag(*input->GetFinger(0), *camera);
    }
    StretchyGate* gate = nullptr;
};

TEST_F(StretchyGateTest, TheValueFollowsTheLengthWithOneDecimalAndTheShapeGrowsAboutTheCentre) {
    EXPECT_FLOAT_EQ(gate->CurrentLength(), 2.0f) << "the start length, when created";
    struct Case {
        float length;
        const char* text;
        float value;
    } cases[] = {{2.0f, "X4.0", 4.0f},  {1.5f, "X5.0", 5.0f}, {1.25f, "X5.5", 5.5f},
                 {2.25f, "X3.5", 3.5f}, {1.0f, "X6.0", 6.0f}, {3.0f, "X2.0", 2.0f},
                 {0.2f, "X6.0", 6.0f},  {9.0f, "X2.0", 2.0f}, {1.7f, "X4.6", 4.6f}};
    // The value is 8 - 2 x length, with the length held between 1 and 3. A length of 1.7 gives
    // 4.6; 9.0 is cut to 3, which gives 2.0 and puts the handles at 1.5 and -1.5.
    for (const Case& c : cases) {
        gate->SetLength(c.length);
        EXPECT_EQ(gate->valueText->text, c.text) << c.length;
        EXPECT_NEAR(gate->CurrentValue(), c.value, 1e-5f) << "not rounded";
        const float l = gate->CurrentLength();
        EXPECT_EQ(gate->mainBody->transform().LocalScale(), Vector3(l, 0.2f, 0.3f));
        EXPECT_EQ(gate->rightHandle->transform().LocalPosition(), Vector3(l * 0.5f, 0, 0));
        EXPECT_EQ(gate->leftHandle->transform().LocalPosition(), Vector3(-l * 0.5f, 0, 0));
    }
}

TEST_F(StretchyGateTest, DraggingAwayFromTheCentreLengthensOnEitherSideMeasuredFromTheStart) {
    Press({1.2f, 1.0f, 0});   // right of the centre
    MoveTo({1.6f, 3.0f, 0});  // 0.4 to the right; the upward move does not count
    EXPECT_NEAR(gate->CurrentLength(), 2.4f, 1e-3f);
    MoveTo({4.0f, 1.0f, 0});
    EXPECT_FLOAT_EQ(gate->CurrentLength(), 3.0f) << "held at the limit";
    // The press was at 1.2 with length 2, so ending at 1.0 gives 2 - 0.2 = 1.8. Had the drag added
    // up step by step from the limit of 3, it would end at the wrong length.
    MoveTo({1.0f, 1.0f, 0});  // measured from where the drag began, not from the limit
    EXPECT_NEAR(gate->CurrentLength(), 1.8f, 1e-3f);

    // A new press takes the current length, 1.8, as its start; 0.5 further left makes 2.3.
    Press({-0.2f, 1.0f, 0});  // left of the centre
    MoveTo({-0.7f, 1.0f, 0});
    EXPECT_NEAR(gate->CurrentLength(), 2.3f, 1e-3f);

    // Exactly at the centre counts as the left side: the gate stands where the middle of the screen
    // meets the play plane.
    ASSERT_EQ(game::GetWorldPositionOnPlane({270.0f, 480.0f}, *camera).x, 0.0f);
    // Puts the centre at the x of the pressed pixel, so the press is neither left nor right of it.
    gate->transform().SetPosition({0.0f, 1.0f, 0.0f});
    gate->SetLength(2.0f);
    input->InjectFingerDown(0, {270.0f, 480.0f});
    Step();
    gate->StartDrag(*input->GetFinger(0), *camera);
    MoveTo({0.3f, 0.0f, 0});
    EXPECT_NEAR(gate->CurrentLength(), 1.7f, 1e-3f) << "moving right shortens a left-side drag";
}

}  // namespace
