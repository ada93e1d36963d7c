// The entrance animation component: its four parts, their events, reverse play, clearing and time.
#include <gtest/gtest.h>

#include "engine/content/TypeRegistry.h"
#include "kit/modules/animation/AnimationObject.h"
#include "tests/kit/ui/UIKitFixture.h"

namespace {

using engine::Vector3;
using kit::AnimationObject;

// Counts the calls that authored events make to it.
class EventCounter : public engine::Component {
public:
    // The totals are shared by all the parts a test wires, so three wired parts starting together
    // read as 3 starts.
    int starts = 0, completes = 0, clears = 0;
    void Start() { ++starts; }
    void Complete() { ++completes; }
    void Clear() { ++clears; }
};

// Each test builds an inactive element, sets up its parts and then activates it, because enabling
// the object is what plays them. All parts report to one counter, and time moves only through Run
// and Frames.
class AnimationObjectTest : public uikit::UIKitTest {
protected:
    // Calls are wired by method name, so the counter's methods are registered before any test
    // wires them. gtest builds a new fixture for each test, so every test starts from zero counts.
    AnimationObjectTest() {
        engine::TypeRegistry::Shared()
            .RegisterComponent<EventCounter>("AnimationObjectTestCounter")
            .BS_METHOD(Start)
            .BS_METHOD(Complete)
            .BS_METHOD(Clear);
        counter = engine.CreateObject("Counter")->AddComponent<EventCounter>();
    }

    // An inactive element carrying an animation with no part switched on yet.
    AnimationObject* Animated(bool withGroup = false) {
        engine::GameObject* g = Element("Animated");
        // Switched off before the animation is added, so that nothing plays until the test has set
        // its parts and activates the object.
        g->SetActive(false);
        // Added ahead of the animation, which takes a canvas group on its owner as the default
        // target of its fade.
        if (withGroup) g->AddComponent<engine::CanvasGroup>();
        return g->AddComponent<AnimationObject>();
    }
    // Switches the part on and routes its three events to the shared counter. Ease, delay and
    // values keep their defaults unless the test sets them.
    void Wire(AnimationObject::AnimationObjectComponent& part) {
        part.isEnabled = true;
        part.events.startEvent.AddCall(counter, "Start");
        part.events.completeEvent.AddCall(counter, "Complete");
        part.events.clearEvent.AddCall(counter, "Clear");
    }
    Vector3 Scale(AnimationObject* a) { return a->transform().LocalScale(); }

    EventCounter* counter = nullptr;
};

TEST_F(AnimationObjectTest, WithEveryPartOffEnablingDoesNothing) {
    AnimationObject* a = Animated(true);
    // Only the event is wired and isEnabled stays false, so a start counted here would mean that a
    // switched-off part had played.
    a->scale.events.startEvent.AddCall(counter, "Start");
    a->gameObject().SetActive(true);
    Run(1.0f);
    a->gameObject().SetActive(false);
    EXPECT_EQ(Scale(a), Vector3(1.0f));
    EXPECT_FLOAT_EQ(a->GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
    EXPECT_EQ(counter->starts + counter->completes + counter->clears, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(AnimationObjectTest, ADefaultScaleGrowsFromNothingInHalfASecondAfterItsDelay) {
    AnimationObject* a = Animated();
    Wire(a->scale);
    a->scale.delay = 0.25f;
    a->gameObject().SetActive(true);
    EXPECT_EQ(Scale(a), Vector3(0.0f)) << "the start value is applied at once";
    EXPECT_EQ(counter->starts, 1) << "raised when the tween is set up";
    Run(0.2f);
    EXPECT_EQ(Scale(a), Vector3(0.0f)) << "held during the delay";
    // 0.7 s in all: 0.25 s of delay and 0.45 s of the half-second tween, so it is nearly grown but
    // not complete.
    Run(0.5f);
    EXPECT_GT(Scale(a).x, 0.5f);
    EXPECT_EQ(counter->completes, 0);
    // 0.8 s in all, past the end at 0.25 + 0.5 = 0.75 s.
    Run(0.1f);
    EXPECT_EQ(Scale(a), Vector3(1.0f));
    EXPECT_EQ(counter->completes, 1);
    EXPECT_EQ(counter->starts, 1);
}

TEST_F(AnimationObjectTest, ReverseRunsFromTheEndBackToTheStartAndRaisesOnlyCompletion) {
    AnimationObject* a = Animated();
    a->gameObject().SetActive(true);  // no part on yet: nothing plays
    // Wired only after activation; had the part been on earlier, enabling would have played it
    // forward and counted a start.
    Wire(a->scale);
    a->PerformReverse();
    EXPECT_EQ(Scale(a), Vector3(1.0f));
    Run(0.25f);
    EXPECT_LT(Scale(a).x, 1.0f);
    EXPECT_EQ(counter->completes, 0);
    // 0.55 s in all, just past the half second the reverse run takes.
    Run(0.3f);
    EXPECT_EQ(Scale(a), Vector3(0.0f));
    EXPECT_EQ(counter->starts, 0);
    EXPECT_EQ(counter->completes, 1);
}

TEST_F(AnimationObjectTest, DisablingHalfwayLeavesEveryPartWhereItStoodAndClearsEachOnce) {
    AnimationObject* a = Animated(true);
    Wire(a->scale);
    Wire(a->fade);
    a->fade.ease = engine::Ease::Linear;
    Wire(a->rotate);
    a->rotate.from = {0, 0, 0};
    a->rotate.to = {0, 0, 90};
    // Linear, so that half the time is half the turn: 0.25 s of 0.5 s gives 45 of the 90 degrees.
    // The tolerance of 3 degrees below is the turn made in 1/60 s.
    a->rotate.ease = engine::Ease::Linear;
    a->gameObject().SetActive(true);
    EXPECT_EQ(counter->starts, 3);
    Run(0.25f);
    const Vector3 scale = Scale(a);
    const float alpha = a->GetComponent<engine::CanvasGroup>()->Alpha();
    const float turn = engine::ToEuler(a->transform().Rotation()).z;
    // Makes sure the parts were really under way; values still at their start or already at their
    // end would make the comparisons after the stop prove nothing.
    ASSERT_GT(scale.x, 0.0f);
    ASSERT_LT(alpha, 1.0f);
    EXPECT_NEAR(turn, 45.0f, 3.0f);
    a->gameObject().SetActive(false);
    EXPECT_EQ(counter->clears, 3);
    // Longer than what was left of the tweens, so one that outlived the clear would show as a
    // changed value or a completion.
    Run(1.0f);
    EXPECT_EQ(Scale(a), scale);
    EXPECT_FLOAT_EQ(a->GetComponent<engine::CanvasGroup>()->Alpha(), alpha);
    EXPECT_FLOAT_EQ(engine::ToEuler(a->transform().Rotation()).z, turn);
    EXPECT_EQ(counter->completes, 0);

    // Enabled again, it starts cleanly from the start values.
    a->gameObject().SetActive(true);
    EXPECT_EQ(Scale(a), Vector3(0.0f));
    EXPECT_FLOAT_EQ(a->GetComponent<engine::CanvasGroup>()->Alpha(), 0.0f);
}

// Scale and rotate share their target, so one part's clear can hide another's: each is cleared alone.
TEST_F(AnimationObjectTest, EachPartClearedAloneStopsWhereItStoodWithoutCompleting) {
    for (int part = 0; part < 4; ++part) {
        SCOPED_TRACE(part);
        AnimationObject* a = Animated(true);
        // Pointers to the type the four parts have in common let one loop body wire and ease
        // whichever part is under test; the other three stay off.
        AnimationObject::AnimationObjectComponent* parts[] = {&a->move, &a->rotate, &a->scale, &a->fade};
        a->move.to = {200, 100, 0};
        a->rotate.to = {0, 0, 90};
        Wire(*parts[part]);
        parts[part]->ease = engine::Ease::Linear;
        a->gameObject().SetActive(true);
        auto* rect = a->GetComponent<engine::RectTransform>();
        auto* group = a->GetComponent<engine::CanvasGroup>();
        Run(0.25f);
        const engine::Vector2 at = rect->AnchoredPosition();
        const float turn = engine::ToEuler(a->transform().Rotation()).z;
        const Vector3 scale = Scale(a);
        const float alpha = group->Alpha();
        // Called directly with the object still active, so the stop comes from the clear itself
        // and not from disabling.
        a->Clear();
        Run(0.5f);
        EXPECT_EQ(rect->AnchoredPosition(), at);
        EXPECT_FLOAT_EQ(engine::ToEuler(a->transform().Rotation()).z, turn);
        EXPECT_EQ(Scale(a), scale);
        EXPECT_FLOAT_EQ(group->Alpha(), alpha);
        EXPECT_EQ(counter->clears, 1);
        EXPECT_EQ(counter->completes, 0);
        engine.Destroy(&a->gameObject());
        // Destruction takes effect at the end of a frame, so one is run before the counts are
        // zeroed. The next part then starts with a new object and nothing carried over.
        Frames(1);
        counter->starts = counter->completes = counter->clears = 0;
    }
}

TEST_F(AnimationObjectTest, AtTimeScaleZeroNothingMoves) {
    AnimationObject* a = Animated();
    Wire(a->scale);
    engine.time().SetTimeScale(0.0f);
    a->gameObject().SetActive(true);
    Run(2.0f);
    // The start value is applied on activation even with time stopped; only the progress from
    // there waits for the time scale.
    EXPECT_EQ(Scale(a), Vector3(0.0f));
    EXPECT_EQ(counter->completes, 0);
    engine.time().SetTimeScale(1.0f);
    Run(0.6f);
    EXPECT_EQ(Scale(a), Vector3(1.0f));
}

TEST_F(AnimationObjectTest, FadeAndMoveStartFromTheirFromValuesAndEndOnTheirToValues) {
    AnimationObject* a = Animated(true);
    Wire(a->fade);
    a->fade.from = 0.2f;
    a->fade.to = 0.8f;
    Wire(a->move);
    a->move.from = {0, -300, 0};
    a->move.to = {40, 50, 2};
    a->move.ease = engine::Ease::Linear;
    a->gameObject().SetActive(true);
    auto* rect = a->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(a->GetComponent<engine::CanvasGroup>()->Alpha(), 0.2f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -300.0f);
    // From -300 to 50 is 350 units, so half the time gives -300 + 175 = -125. The tolerance of 12
    // is about the distance covered in 1/60 s.
    Run(0.25f);
    EXPECT_NEAR(rect->AnchoredPosition().y, -125.0f, 12.0f) << "halfway, linear";
    Run(0.3f);
    EXPECT_FLOAT_EQ(a->GetComponent<engine::CanvasGroup>()->Alpha(), 0.8f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 40.0f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 50.0f);
    // The anchored position has only x and y, so the depth is read from the transform.
    EXPECT_FLOAT_EQ(a->transform().LocalPosition().z, 2.0f) << "the move works in three dimensions";
    EXPECT_EQ(counter->completes, 2);
}

TEST_F(AnimationObjectTest, DefaultTargetsAreTheOwnersAndAMissingOneIsNamed) {
    // The fade looks for a canvas group on the owner or its active children only.
    engine::GameObject* inactive = Element("Inactive Holder");
    Element("Child", inactive)->SetActive(false);
    // The group sits on a switched-off child, so the search passes over it and the fade is left
    // without a target.
    inactive->transform().GetChild(0)->gameObject().AddComponent<engine::CanvasGroup>();
    EXPECT_EQ(inactive->AddComponent<AnimationObject>()->fade.canvasGroup.Get(), nullptr);
    engine::GameObject* holder = Element("Holder");
    auto* group = Element("Child", holder)->AddComponent<engine::CanvasGroup>();
    auto* a = holder->AddComponent<AnimationObject>();
    EXPECT_EQ(a->fade.canvasGroup.Get(), group);
    EXPECT_EQ(a->move.target.Get(), holder->GetComponent<engine::RectTransform>());
    EXPECT_EQ(a->scale.target.Get(), holder);
    EXPECT_EQ(a->rotate.target.Get(), holder);

    // A switched-on move part without a layout rectangle plays nothing and says which object it is on.
    engine::GameObject* bare = engine.CreateObject("Bare");
    // The object is already active, so the build bracket holds back enabling until the move part
    // is switched on; the message is expected as soon as the build ends.
    engine.BeginBuild();
    auto* b = bare->AddComponent<AnimationObject>();
    b->move.isEnabled = true;
    engine.EndBuild();
    EXPECT_TRUE(log.Contains("'Bare': the move part has no layout rectangle"));
    Run(0.6f);
    EXPECT_EQ(bare->transform().LocalPosition(), Vector3(0.0f));
}

// A part whose target is another object that is destroyed first reads as having none: clearing and
// playing again touch nothing and still raise their events.
TEST_F(AnimationObjectTest, ATargetDestroyedBeforeTheAnimationIsLeftAlone) {
    AnimationObject* a = Animated();
    engine::GameObject* spinner = Element("Spinner");
    a->rotate.target = spinner;
    a->rotate.to = Vector3(0.0f, 0.0f, 90.0f);
    Wire(a->rotate);
    a->gameObject().SetActive(true);
    // A fifth of the half-second turn, so the spinner is destroyed while its tween is still
    // running.
    Run(0.1f);
    engine.Destroy(spinner);
    Run(0.1f);  // the spinner's memory goes at the end of the frame
    EXPECT_EQ(a->rotate.target.Get(), nullptr);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    Run(1.0f);
    EXPECT_EQ(counter->clears, 1);
    // One start from each activation, the second with no target left to turn.
    EXPECT_EQ(counter->starts, 2);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
