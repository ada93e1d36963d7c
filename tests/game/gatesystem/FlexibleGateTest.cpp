/*
 * Checks the gate a player stretches between two handles, whose distance sets the multiplier,
 * colour, bar thickness and label. SetLength moves the handles and runs UpdateDrag, which brings
 * all of these up to date together. Balls then pass the gate and leave by its tube, or from where
 * they entered when it has none. Two conditions change the outcome: a held gate lets balls through
 * unmultiplied, and a gate that has not been given a length relaunches a ball but adds none.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Material.h"
#include "game/BallWorld.h"
#include "game/core/ColorManager.h"
#include "game/core/ColorPalette.h"

namespace {

using balltest::BallWorld;
using engine::SplineSpace;
using engine::Vector3;
using game::Ball;
using game::FlexibleGate;

struct FlexibleGateTest : BallWorld {
    /// Puts the handles `length` apart about the gate's centre and runs the drag update, as a handle
    /// move does.
    void SetLength(FlexibleGate& gate, float length) {
        // The handles are placed first because the update works from their positions. The finger
        // passed along is an untouched default, and the results follow the handles alone.
        Vector3 c = gate.transform().Position();
        gate.rightHandle->transform().SetPosition(c + Vector3(length * 0.5f, 0, 0));
        gate.leftHandle->transform().SetPosition(c - Vector3(length * 0.5f, 0, 0));
        gate.UpdateDrag(finger, *camera, *gate.rightHandle);
    }
    engine::Finger finger;
};

TEST_F(FlexibleGateTest, TheMultiplierFollowsTheHandleDistanceSixShortestTwoLongest) {
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 2.0f);
    struct Case {
        float distance;
        int value;
        float length;
    } cases[] = {{1.0f, 6, 1.0f},   {2.0f, 4, 2.0f},   {3.0f, 2, 3.0f}, {1.25f, 6, 1.25f}, {1.75f, 4, 1.75f},
                 {2.25f, 4, 2.25f}, {2.75f, 2, 2.75f}, {0.6f, 6, 1.0f}, {4.0f, 2, 3.0f}};
    // The results fit the nearest of the lengths 1, 2 and 3, worth 6, 4 and 2: 1.25 is nearer 1
    // and gives 6, 1.75 is nearer 2 and gives 4. Distances outside 1 to 3 are clamped, so 0.6
    // counts as 1 and 4 as 3. The table leaves the exact halves, 1.5 and 2.5, open.
    for (const Case& c : cases) {
        SetLength(*gate, c.distance);
        EXPECT_EQ(gate->CurrentValue(), c.value) << c.distance;
        EXPECT_EQ(gate->MultiplayAmount(), c.value) << c.distance;
        EXPECT_FLOAT_EQ(gate->CurrentLength(), c.length) << "the length stays within the limits";
        EXPECT_EQ(gate->valueText->text, "X" + std::to_string(c.value));
    }
}

TEST_F(FlexibleGateTest, ColourAndMiddleThicknessFollowTheLengthFraction) {
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 2.0f);
    gate->gateColorGradient.SetKeys({{engine::Color(1, 0, 0, 1), 0.0f}, {engine::Color(0, 0, 1, 1), 1.0f}},
                                    {{1.0f, 0.0f}, {1.0f, 1.0f}});
    auto colour = [&] { return gate->gateMeshRenderer->GetMaterial().GetColor(FlexibleGate::BaseColor()); };
    // The fraction is (length - 1) / 2, so length 2 gives 0.5: half the red is left, and the
    // thickness is midway between 1.0 and 0.4, which is 0.7. The bar thins as it stretches.
    SetLength(*gate, 1.0f);
    EXPECT_EQ(colour(), engine::Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(gate->splinePath->GetPointSize(1), 1.0f);
    SetLength(*gate, 3.0f);
    EXPECT_EQ(colour(), engine::Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(gate->splinePath->GetPointSize(1), 0.4f);
    SetLength(*gate, 2.0f);
    EXPECT_NEAR(colour().r, 0.5f, 1e-5f);
    EXPECT_NEAR(gate->splinePath->GetPointSize(1), 0.7f, 1e-5f);
    // The spline runs right end, middle, left end; the tube sits in the middle pointing out.
    EXPECT_EQ(gate->splinePath->GetPointPosition(0), Vector3(1, 0, 0));
    EXPECT_EQ(gate->splinePath->GetPointPosition(1), Vector3(0, 0, 0));
    EXPECT_EQ(gate->splinePath->GetPointPosition(2), Vector3(-1, 0, 0));
    EXPECT_TRUE(glm::length(gate->spawnPoint->transform().Up() - Vector3(0, 1, 0)) < 1e-5f);
    EXPECT_TRUE(glm::length(gate->GetCrossDirection() - Vector3(0, -1, 0)) < 1e-5f) << "out and down";
    EXPECT_TRUE(glm::length(gate->valueText->transform().Position() - gate->valueTextOffset) < 1e-5f);
}

TEST_F(FlexibleGateTest, SetupTakesTheGateGradientOfThePaletteInForce) {
    game::ColorPalette palette;
    palette.gateGradient.SetKeys({{engine::Color(0, 1, 0, 1), 0.0f}, {engine::Color(1, 1, 0, 1), 1.0f}},
                                 {{1.0f, 0.0f}, {1.0f, 1.0f}});
    engine.BeginBuild();
    // The palette has to be in force before the gate is added, since the gate picks up its
    // gradient during setup. Length 1 is fraction 0, hence the gradient's first key, green.
    engine.CreateObject("Colors")->AddComponent<game::ColorManager>()->overridePalette = &palette;
    engine.EndBuild();
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 1.0f);
    EXPECT_EQ(gate->gateColorGradient, palette.gateGradient);
    EXPECT_EQ(gate->gateMeshRenderer->GetMaterial().GetColor(FlexibleGate::BaseColor()),
              engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(gate->IsInitialized());
}

TEST_F(FlexibleGateTest, AnUnchangedValueDoesNotPunchButTheLabelIsRewritten) {
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 2.0f);
    // Waits out any punch from the gate's first value, so a scale other than 1 later on means a
    // new one.
    Step(30);
    engine::Transform& label = gate->valueText->transform();
    ASSERT_EQ(label.LocalScale(), Vector3(1.0f));
    gate->valueText->text = "scribbled";
    SetLength(*gate, 2.1f);  // still 4
    EXPECT_EQ(gate->valueText->text, "X4");
    Step(3);
    EXPECT_EQ(label.LocalScale(), Vector3(1.0f)) << "no punch";
    SetLength(*gate, 1.0f);  // 6
    Step(3);
    EXPECT_NE(label.LocalScale(), Vector3(1.0f)) << "a new value punches";
}

TEST_F(FlexibleGateTest, ThroughTheTubeBallsLeaveFromTheMiddleDownwardAtSpawnForce) {
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 3.0f);  // x2
    AddBox("Floor", {0, -4, 0}, {8, 0.2f, 1});
    Spawn({1.0f, 1.5f, 0});
    std::vector<Vector3> exits;
    size_t seen = 1;
    Vector3 firstExit{0.0f};
    StepUntil(
        [&] {
            if (manager->ActiveMultiplications() > 0 && firstExit == Vector3(0.0f))
                firstExit = manager->AllBalls()[0]->transform().Position();
            // The new ball is inspected in the step it appears, before gravity can move its
            // velocity off the launch value by more than the tolerance.
            if (InPlay() > seen) {
                seen = InPlay();
                Ball* n = manager->AllBalls().back();
                exits.push_back(n->transform().Position());
                EXPECT_TRUE(glm::length(n->GetVelocity() - Vector3(0, -5, 0)) < 1e-4f);
            }
            return false;
        },
        2.0f);
    ASSERT_EQ(InPlay(), 2u);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_TRUE(glm::length(exits[0] - Vector3(0, 0, 0)) < 1e-4f) << "at the middle point";

    // Without a tube: where the ball entered, with its own velocity.
    manager->DespawnAllBalls();
    gate->Setup(nullptr, false);
    EXPECT_FALSE(gate->spawnPoint->ActiveSelf());
    Ball* b = Spawn({1.0f, 1.0f, 0}, {0.5f, -3.0f, 0});
    Vector3 entered{0.0f}, enteredVelocity{0.0f};
    bool checked = false;
    StepUntil(
        [&] {
            // Records the ball's state in the first step that has a multiplication running. The
            // added ball comes later, so matching this record shows that it uses the state at
            // entry and not wherever the first ball has got to.
            if (manager->ActiveMultiplications() > 0 && entered == Vector3(0.0f)) {
                entered = b->transform().Position();
                enteredVelocity = b->GetVelocity();
            }
            if (InPlay() == 2 && !checked) {
                checked = true;
                Ball* n = manager->AllBalls().back();
                EXPECT_TRUE(glm::length(n->transform().Position() - entered) < 1e-4f)
                    << "where the ball entered";
                EXPECT_TRUE(glm::length(n->GetVelocity() - enteredVelocity) < 1e-4f) << "with its velocity";
            }
            return checked;
        },
        2.0f);
    EXPECT_TRUE(checked);
    EXPECT_GT(entered.y, 0.0f) << "the gate's trigger caught it above the bar";
}

TEST_F(FlexibleGateTest, AHeldGateLetsBallsThroughUnmultipliedAndUnremembered) {
    gravity = false;
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 2.0f);  // x4
    gate->StartDrag(finger, *camera);
    EXPECT_FALSE(gate->CanMultiplay());
    Ball* ball = Spawn({0.5f, 1.0f, 0}, {0, -4, 0});
    // At 4 units a second, 60 steps cover 2.4 units, from y = 1 to y = -1.4: right through the
    // held gate.
    Step(60);
    EXPECT_EQ(InPlay(), 1u) << "passed through while held";
    EXPECT_FALSE(ball->IsBarredFrom(*gate));
    gate->CompleteDrag(finger, *camera, *gate->rightHandle);
    EXPECT_TRUE(gate->CanMultiplay());
    ball->transform().SetPosition({0.5f, 1.0f, 0});
    ball->AddForce({0, -4, 0});
    // The run is 0.8 s. The ball is at the bar's height after 0.25 s at the latest, which leaves
    // over half a second for the three added balls to come out one after another.
    Step(80);
    EXPECT_EQ(InPlay(), 4u) << "entering again after the release multiplies";
}

TEST_F(FlexibleGateTest, AGateNotGivenItsStartLengthHasNoValueUntilAHandleMoves) {
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 2.0f, false);
    gate->Setup(nullptr, true);
    EXPECT_EQ(gate->CurrentValue(), 0);
    EXPECT_EQ(gate->valueText->text, "X?") << "the authored label stays";
    Ball* ball = Spawn({0.5f, 1.0f, 0});
    // A value of 0 does not remove the ball: it is handled like an amount of one, with the same
    // single ball going on from the exit.
    Step(100);
    EXPECT_EQ(InPlay(), 1u) << "moved to the exit and relaunched, no ball added";
    EXPECT_LT(ball->transform().Position().y, -1.0f);
    SetLength(*gate, 2.0f);
    EXPECT_EQ(gate->CurrentValue(), 4);
}

TEST_F(FlexibleGateTest, ABoughtGateGrowsInAndTakesItsValue) {
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 1.0f, false);
    // No Setup call is made here, yet the gate ends with the value 6 for its length of 1, so
    // OnSpawn has to prepare the gate as well as start its growth.
    gate->OnSpawn();
    EXPECT_LT(gate->transform().LocalScale().x, 0.01f) << "starts from (next to) nothing at once";
    Step(30);
    EXPECT_EQ(gate->transform().LocalScale(), Vector3(1.0f));
    EXPECT_EQ(gate->CurrentValue(), 6);
    EXPECT_FLOAT_EQ(gate->CurrentLength(), 1.0f);
}

}  // namespace

TEST_F(FlexibleGateTest, ABallAt200UnitsASecondMultipliesWithAndWithoutATube) {
    FlexibleGate* gate = AddFlexibleGate({0, 0, 0}, 3.0f);  // x2
    AddBox("Floor", {0, -4, 0}, {20, 0.2f, 1});
    for (bool tube : {true, false}) {
        // Setup runs again on the same gate and keeps its length, so x2 holds in both passes. The
        // balls are cleared at the end of a pass, so the next count of 2 starts from one ball
        // again.
        gate->Setup(nullptr, tube);
        // 2 units a physics step: above the bar in one step, well below it the next.
        Spawn({0.4f, 1.2f, 0}, {0, -200, 0});
        Step(60);
        EXPECT_EQ(InPlay(), 2u) << (tube ? "with a tube" : "without a tube");
        manager->DespawnAllBalls();
    }
}
