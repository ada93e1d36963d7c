/*
 * Checks the tween engine through the handles it returns and the properties it writes. Creating a
 * tween registers it, later frames advance it in creation order, and finishing, killing or losing
 * the target ends it and leaves its handle dead. Time scale, delays, loops, pausing, coroutines
 * and calls made from inside callbacks are checked against that life cycle. The fixture supplies
 * the engine, the tween system and an object with its transform `t`, and time passes only when a
 * test runs frames.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITweens.h"
#include "support/AllocationCounter.h"

using namespace engine;
using tweentest::Host;
using tweentest::TweenFixture;

namespace {

TEST_F(TweenFixture, MovesFromTheCurrentValueWithTheDefaultEaseAndBeginsNextFrame) {
    Tween tw = tweens.LocalMove(t, Vector3(10, 0, 0), 1.0f);
    EXPECT_EQ(t.LocalPosition().x, 0.0f);
    Run(0.5f);
    EXPECT_NEAR(t.LocalPosition().x, 10.0f * 0.75f, 1e-3f);  // OutQuad at 0.5
    EXPECT_TRUE(tw.IsActive());
    Run(0.5f);
    EXPECT_EQ(t.LocalPosition(), Vector3(10, 0, 0));
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ScaledTweensStandStillAtTimeScaleZeroUnscaledOnesRun) {
    GameObject* other = engine.CreateObject("Other");
    tweens.LocalScale(t, 2.0f, 0.5f).SetEase(Ease::Linear);
    tweens.LocalScale(other->transform(), 2.0f, 0.5f).SetEase(Ease::Linear).SetUnscaledTime();
    engine.time().SetTimeScale(0.0f);
    Run(0.25f);
    EXPECT_EQ(t.LocalScale().x, 1.0f);
    EXPECT_NEAR(other->transform().LocalScale().x, 1.5f, 1e-3f);
    Run(0.25f);
    EXPECT_EQ(other->transform().LocalScale().x, 2.0f);
    engine.time().SetTimeScale(1.0f);
    // The scaled tween used up no time while the scale was 0, so it still needs its full 0.5 s.
    Run(0.5f);
    EXPECT_EQ(t.LocalScale().x, 2.0f);
}

TEST_F(TweenFixture, StartValueIsAppliedAtOnceAndHeldDuringTheDelay) {
    t.SetLocalScale(Vector3(5.0f));
    int completed = 0;
    // Without SetFrom the tween would start from the current scale of 5. Half a second of delay
    // and half a second of tween make up the two runs below.
    tweens.LocalScale(t, 1.0f, 0.5f).SetFrom(Vector3(0.0f)).SetDelay(0.5f).OnComplete([&] { ++completed; });
    EXPECT_EQ(t.LocalScale(), Vector3(0.0f));
    Run(0.5f);
    EXPECT_NEAR(t.LocalScale().x, 0.0f, 1e-5f);
    Run(0.5f);
    EXPECT_EQ(t.LocalScale(), Vector3(1.0f));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, NewerTweensApplyAfterOlderOnes) {
    tweens.LocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    tweens.LocalMoveX(t, -10.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // Both still run, and the newer one's value is what the property holds after every frame.
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    // The older tween alone would be near +5 by now, so a negative value shows that the newer one
    // wrote last.
    EXPECT_LT(t.LocalPosition().x, 0.0f);
}

TEST_F(TweenFixture, KillByTargetWithAndWithoutCompleting) {
    GameObject* b = engine.CreateObject("B");
    int completeA = 0, killA = 0, completeB = 0;
    tweens.LocalScale(t, 3.0f, 1.0f).OnComplete([&] { ++completeA; }).OnKill([&] { ++killA; });
    Tween tb = tweens.LocalMove(b->transform(), Vector3(4, 0, 0), 2.0f).OnComplete([&] { ++completeB; });
    Run(0.5f);
    const float mid = t.LocalScale().x;
    // Returns how many tweens were ended. OnKill runs here, OnComplete does not.
    EXPECT_EQ(tweens.Kill(t), 1);
    Run(0.5f);
    EXPECT_EQ(t.LocalScale().x, mid);  // left where the tween was
    EXPECT_EQ(completeA, 0);
    EXPECT_EQ(killA, 1);
    // Passing true first moves the target to its end value and runs OnComplete, though only part
    // of the 2 s has passed.
    EXPECT_EQ(tweens.Kill(b->transform(), true), 1);
    EXPECT_EQ(b->transform().LocalPosition().x, 4.0f);
    EXPECT_EQ(completeB, 1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_EQ(tweens.Kill(t), 0);
    tb.Kill();  // a dead handle ignores calls
}

TEST_F(TweenFixture, KillByTargetLeavesSequencedTweensUnlessAsked) {
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMoveX(t, 1.0f, 1.0f));
    Tween alone = tweens.LocalScale(t, 2.0f, 1.0f);
    Frames(1);
    // `t` has two tweens, but the move belongs to the sequence, so only the free one is counted.
    EXPECT_EQ(tweens.Kill(t), 1);
    EXPECT_FALSE(alone.IsActive());
    Run(0.5f);
    EXPECT_GT(t.LocalPosition().x, 0.0f);
    // The third argument includes tweens inside sequences; the second is the same complete flag as
    // above.
    EXPECT_EQ(tweens.Kill(t, false, true), 1);
    const float x = t.LocalPosition().x;
    Run(0.3f);
    EXPECT_EQ(t.LocalPosition().x, x);
    EXPECT_TRUE(s.IsActive());  // the sequence itself goes on to its end
    Run(0.3f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, DestroyedTargetEndsQuietly) {
    LogCapture log;
    int complete = 0, kill = 0;
    Tween tw =
        tweens.LocalMove(t, Vector3(1, 2, 3), 1.0f).OnComplete([&] { ++complete; }).OnKill([&] { ++kill; });
    auto* canvasObject = engine.CreateObject("Group");
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    Sequence s = tweens.NewSequence();
    // The sequence lasts 1 s, so it still has its interval to run when the faded group is
    // destroyed at 0.25 s.
    s.Append(Fade(tweens, *group, 0.0f, 0.5f)).AppendInterval(0.5f);
    Run(0.25f);
    engine.Destroy(object);
    engine.Destroy(canvasObject);
    Run(1.0f);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(complete, 0);
    // A lost target is reported through OnKill, not OnComplete, and nothing is logged.
    EXPECT_EQ(kill, 1);
    EXPECT_FALSE(s.IsActive());  // the sequence ran to its end without the dead child
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenFixture, PauseAndPlay) {
    Tween tw = tweens.LocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.25f);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    Run(0.5f);
    EXPECT_NEAR(t.LocalPosition().x, 0.25f, 1e-3f);
    // Play and Pause by target return the number of tweens affected. The 0.5 s spent paused does
    // not count, so 0.25 s more brings x to 0.5.
    EXPECT_EQ(tweens.Play(t), 1);
    Run(0.25f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(tweens.Pause(t), 1);
    // A paused tween still counts as tweening its target.
    EXPECT_TRUE(tweens.IsTweening(t));
}

// Takes the handle by value so that it lives in the coroutine's own frame; `log` is a plain
// pointer and has to outlive the routine.
Routine WaitForTween(Tween tw, std::vector<std::string>* log) {
    log->push_back("waiting");
    // Resumes when the tween completes and also when it is killed, so the caller cannot tell the
    // two apart here.
    co_await tw.WaitForCompletion();
    log->push_back("done");
}

TEST_F(TweenFixture, RoutinesWaitForCompletionOrKill) {
    std::vector<std::string> log;
    Host* host = object->AddComponent<Host>();
    Tween a = tweens.LocalMoveX(t, 1.0f, 0.5f);
    host->StartRoutine(WaitForTween(a, &log));
    Run(0.4f);
    EXPECT_EQ(log.size(), 1u);
    Run(0.2f);
    EXPECT_EQ(log.back(), "done");

    // A separate log, so the first routine's "done" cannot satisfy the last check.
    std::vector<std::string> log2;
    Tween b = tweens.LocalMoveX(t, 5.0f, 10.0f);
    host->StartRoutine(WaitForTween(b, &log2));
    Frames(2);
    b.Kill();
    // The waiting routine goes on when frames run, so one is given after the kill.
    Frames(1);
    EXPECT_EQ(log2.back(), "done");
}

TEST_F(TweenFixture, LoopsRestartYoyoIncrementalAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        float at;
        float expected;
    };
    // Each pass lasts 1 s. Yoyo at 1.25 is a quarter of the way back, so 0.75, and after two
    // passes it rests at 0. Incremental at 2.5 has two whole steps behind it plus half of the
    // third. Times such as 3.1 lie just past the end, where the final value must hold.
    const Case cases[] = {
        {LoopType::Restart, 3, 1.25f, 0.25f},   {LoopType::Restart, 3, 3.1f, 1.0f},
        {LoopType::Yoyo, 2, 1.25f, 0.75f},      {LoopType::Yoyo, 2, 2.1f, 0.0f},
        {LoopType::Incremental, 3, 2.5f, 2.5f}, {LoopType::Restart, -1, 7.25f, 0.25f},
    };
    for (const Case& c : cases) {
        GameObject* g = engine.CreateObject("Loop");
        int steps = 0;
        tweens.LocalMoveX(g->transform(), 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; });
        Run(c.at);
        EXPECT_NEAR(g->transform().LocalPosition().x, c.expected, 1e-3f)
            << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at;
        // Whole passes finished: 3 at 3.1 s, 7 at 7.25 s. The small addition guards against a
        // float just below a whole number.
        EXPECT_EQ(steps, static_cast<int>(c.at + 1e-3f));
        // The callback holds a reference to `steps`, which dies with this iteration, and the
        // endless case would otherwise keep running.
        tweens.KillAll();
        Frames(1);
    }
}

TEST_F(TweenFixture, RotationTakesTheShortestWayAndBlendableRotationsAdd) {
    t.SetLocalEulerAngles(Vector3(0, 0, 350));
    tweens.LocalRotate(t, Vector3(0, 0, 10), 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    // The short way from 350 to 10 is 20 degrees through 0; the long way would be at 180 now.
    // DeltaAngle makes a reading just below 360 count as near 0.
    EXPECT_NEAR(DeltaAngle(t.LocalEulerAngles().z, 0.0f), 0.0f, 0.05f);
    Run(0.5f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 10.0f, 0.05f);

    GameObject* g = engine.CreateObject("Blend");
    // Both tweens add their own turn to the same rotation, 30 + 60 = 90, where plain rotations
    // would overwrite each other.
    tweens.BlendableLocalRotateBy(g->transform(), Vector3(0, 0, 30), 1.0f);
    tweens.BlendableLocalRotateBy(g->transform(), Vector3(0, 0, 60), 0.5f);
    Run(1.0f);
    EXPECT_NEAR(g->transform().LocalEulerAngles().z, 90.0f, 0.05f);
}

TEST_F(TweenFixture, JumpHopsAndLandsOnTheEnd) {
    tweens.Jump(t, Vector3(4, 0, 0), 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    float highest = 0.0f;
    // Two hops in 60 frames give 30 frames each, so the tops fall on frames 15 and 45 and are not
    // missed between samples.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        highest = std::max(highest, t.Position().y);
        EXPECT_GE(t.Position().y, -1e-4f);
    }
    EXPECT_NEAR(highest, 2.0f, 0.02f);
    EXPECT_EQ(t.Position(), Vector3(4, 0, 0));
}

TEST_F(TweenFixture, GetterSetterTweensOfEveryKind) {
    // The getters and setters capture these by reference, so they must outlive the tweens, which
    // end after 0.5 s.
    float f = 0.0f;
    Vector2 v2(0.0f);
    Color c = Color::Black();
    tweens.To([&] { return f; }, [&](float v) { f = v; }, 2.0f, 0.5f).SetEase(Ease::Linear);
    // A relative end value is added to the start; from zero the two are the same.
    tweens.To([&] { return v2; }, [&](const Vector2& v) { v2 = v; }, Vector2(1, -1), 0.5f).SetRelative();
    tweens.To([&] { return c; }, [&](const Color& v) { c = v; }, Color::White(), 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_NEAR(f, 1.0f, 1e-3f);
    EXPECT_NEAR(c.g, 0.5f, 1e-3f);
    Run(0.25f);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(v2, Vector2(1, -1));
    EXPECT_EQ(c, Color::White());
}

// On the last frame of `a`, its update callback makes enough tweens to add several blocks to the pool
// and kills `b`, which comes after `a` in the same pass. `a` still completes once, `b` stops where it
// was, and the new tweens begin in the next frame.
TEST_F(TweenFixture, CallbacksMakeAndKillTweensDuringThePass) {
    std::vector<Transform*> targets;
    for (int i = 0; i < 300; ++i) targets.push_back(&engine.CreateObject("Made")->transform());
    Transform& other = engine.CreateObject("B")->transform();
    std::vector<Tween> made;
    int completeA = 0, killA = 0, killB = 0;
    // Declared before `a` so that the callback can capture it, but assigned after `a` is created,
    // which places `b` later in the pass.
    Tween b;
    Tween a = tweens.LocalMoveX(t, 1.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] {
                      // Lets the callback act only in the frame that reaches the end value.
                      if (t.LocalPosition().x < 1.0f) return;
                      for (Transform* target : targets)
                          made.push_back(tweens.LocalMoveX(*target, 2.0f, 0.5f).SetEase(Ease::Linear));
                      b.Kill();
                  })
                  .OnComplete([&] { ++completeA; })
                  .OnKill([&] { ++killA; });
    b = tweens.LocalMoveY(other, 1.0f, 1.0f).SetEase(Ease::Linear).OnKill([&] { ++killB; });
    // Stops one frame short of the 30 that `a` needs, to record where `b` stands before it is
    // killed.
    Frames(29);
    const float y = other.LocalPosition().y;
    EXPECT_GT(y, 0.0f);
    Frames(1);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);
    EXPECT_EQ(completeA, 1);
    EXPECT_EQ(killA, 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(killB, 1);
    // `b` was killed before its turn in the pass, so it must not have been moved once more.
    EXPECT_EQ(other.LocalPosition().y, y);
    ASSERT_EQ(made.size(), targets.size());
    EXPECT_EQ(targets.front()->LocalPosition().x, 0.0f);
    // Just the 300 new tweens: `a` and `b` have both left the count.
    EXPECT_EQ(tweens.ActiveCount(), targets.size());
    Run(0.5f);
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_EQ(targets[i]->LocalPosition().x, 2.0f) << "tween " << i;
        EXPECT_FALSE(made[i].IsActive());
    }
    EXPECT_EQ(completeA, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

// Running tweens of every common kind, with callbacks, a looping sequence and short punches made and
// finished every frame: once the pool has grown, a frame allocates nothing.
TEST_F(TweenFixture, SteadyFramesAllocateNothing) {
    std::vector<Transform*> targets;
    for (int i = 0; i < 200; ++i) {
        Transform& target = engine.CreateObject("Moving")->transform();
        targets.push_back(&target);
        // Durations from 0.5 to 2.49 s spread the turning points over different frames, and
        // endless loops keep these 200 running throughout.
        tweens.LocalMove(target, Vector3(1, 2, 0), 0.5f + 0.01f * static_cast<float>(i))
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    float value = 0.0f;
    int updates = 0, calls = 0;
    tweens.To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.3f)
        .SetLoops(-1, LoopType::Yoyo)
        .OnUpdate([&] { ++updates; });
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalScale(t, 2.0f, 0.2f)).AppendCallback([&] { ++calls; });
    s.SetLoops(-1);
    size_t next = 0;
    auto frame = [&] {
        for (int i = 0; i < 5; ++i) {
            // Five punches a frame over 200 targets bring a target round again after 40 frames,
            // long after its 0.1 s punch has ended.
            tweens.PunchScale(*targets[next], Vector3(0.1f), 0.1f);
            next = (next + 1) % targets.size();
        }
        Frames(1);
    };
    // Warm-up: any growth of the pool has to happen before the count is taken.
    for (int i = 0; i < 30; ++i) frame();
    const long before = AllocationCount();
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(updates, 120);
    // 150 frames are 2.5 s, which is about twelve passes of the 0.2 s sequence.
    EXPECT_GT(calls, 10);
    // The 2 are the value tween and the sequence, which counts once together with its child. A
    // punch lasts six frames and is gone after the sixth, so five batches of five remain.
    EXPECT_EQ(tweens.ActiveCount(), 200u + 2u + 5u * 5u);
}

}  // namespace
