/*
 * Checks how sequences place tweens, intervals and callbacks on one timeline, and how path tweens
 * turn points into motion. A sequence is filled before it begins; after that the engine's frames
 * drive it and it drives its children, which read their start values as they are reached.
 * Additions that break those rules are logged and leave the timeline unchanged. The path tests use
 * both running tweens and TweenPath objects that are built and sampled directly.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/TweenFixture.h"
#include "engine/tween/TweenPath.h"

using namespace engine;
using tweentest::TweenFixture;

namespace {

// Two labels popping in: each 0.25 s tween is joined with a delay of its own, and the join point
// moves on to where the delayed tween starts.
TEST_F(TweenFixture, JoinedTweensWithDelaysFollowTheWinMenuTimeline) {
    GameObject* label = engine.CreateObject("Win Label");
    GameObject* money = engine.CreateObject("Collected Money");
    Sequence s = tweens.NewSequence();
    s.SetUnscaledTime();
    s.Join(tweens.LocalScale(label->transform(), 1.0f, 0.25f)
               .SetFrom(Vector3(0.0f))
               .SetEase(Ease::OutBack)
               .SetDelay(0.25f));
    s.Join(tweens.LocalScale(money->transform(), 1.0f, 0.25f)
               .SetFrom(Vector3(0.0f))
               .SetEase(Ease::OutBack)
               .SetDelay(0.5f));
    // The first tween starts at 0.25 and moves the join point there. The second starts at 0.25 +
    // 0.5 = 0.75 and ends at 1.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_EQ(label->transform().LocalScale(), Vector3(0.0f));  // start values at once
    EXPECT_EQ(money->transform().LocalScale(), Vector3(0.0f));
    bool done = false;
    s.OnComplete([&] { done = true; });
    engine.time().SetTimeScale(0.0f);  // the menu runs on unscaled time

    Frames(14);  // 0.233 s
    EXPECT_EQ(label->transform().LocalScale().x, 0.0f);
    // 22 frames make 0.367 s, a little under halfway through the first tween.
    Frames(8);
    EXPECT_GT(label->transform().LocalScale().x, 0.5f);
    Frames(8);  // 0.5 s
    EXPECT_EQ(label->transform().LocalScale(), Vector3(1.0f));
    EXPECT_EQ(money->transform().LocalScale().x, 0.0f);
    Frames(14);  // 0.733 s
    EXPECT_EQ(money->transform().LocalScale().x, 0.0f);
    Frames(8);
    EXPECT_GT(money->transform().LocalScale().x, 0.5f);
    EXPECT_FALSE(done);
    Frames(8);  // 1 s
    EXPECT_EQ(money->transform().LocalScale(), Vector3(1.0f));
    EXPECT_TRUE(done);
    // The handle goes dead when the sequence finishes.
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, AppendInsertCallbacksAndNesting) {
    std::vector<std::string> log;
    Sequence inner = tweens.NewSequence();
    inner.Append(tweens.LocalMoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    inner.AppendCallback([&] { log.push_back("inner"); });

    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.AppendInterval(0.25f);
    // The nested sequence takes the slot from 0.75 to 1.25 s, after the 0.5 s move and the 0.25 s
    // interval.
    s.Append(inner);
    // Inserted items sit at an absolute time, here 0.1 to 0.3 s, and do not push back what is
    // appended later.
    s.Insert(0.1f, tweens.LocalScale(t, 2.0f, 0.2f).SetEase(Ease::Linear));
    s.InsertCallback(0.6f, [&] { log.push_back("0.6"); });
    s.AppendCallback([&] { log.push_back("end"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);

    Run(0.2f);
    // At 0.2 s the scale is halfway from 1 to 2, and the move is at 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(t.LocalScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(t.LocalPosition().x, 0.4f, 1e-3f);
    Run(0.5f);  // 0.7 s: inside the interval
    EXPECT_EQ(log, (std::vector<std::string>{"0.6"}));
    EXPECT_EQ(t.LocalPosition().y, 0.0f);  // the nested sequence has not begun
    Run(0.3f);                             // 1.0 s
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-3f);
    Run(0.3f);
    // Both last callbacks fall at 1.25 s; the nested one runs before the one appended after its
    // sequence.
    EXPECT_EQ(log, (std::vector<std::string>{"0.6", "inner", "end"}));
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 0));
}

TEST_F(TweenFixture, StartValuesOfSequencedTweensAreTakenWhenTheyAreReached) {
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMoveX(t, 1.0f, 0.5f));
    s.Append(tweens.LocalMoveX(t, 3.0f, 0.5f).SetEase(Ease::Linear));  // starts from 1, not from 0
    // Halfway through the second move: from 1 to 3 gives 2, where a start value of 0 would have
    // given 1.5.
    Run(0.75f);
    EXPECT_NEAR(t.LocalPosition().x, 2.0f, 1e-3f);
}

TEST_F(TweenFixture, LoopingSequenceRestartsItsChildren) {
    int steps = 0;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.Append(tweens.LocalMoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2).OnStepComplete([&] { ++steps; });
    // One pass lasts 1 s, so this is 0.25 s into the second. The x move is half done again, and y
    // is back at 0 although its child has not been reached in this pass.
    Run(1.25f);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(t.LocalPosition().y, 0.0f);
    EXPECT_EQ(steps, 1);
    Run(0.8f);
    EXPECT_EQ(t.LocalPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, AnIntervalAtTheEndBelongsToEachLoop) {
    int steps = 0;
    Sequence s = tweens.NewSequence();
    s.Append(tweens.LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear)).AppendInterval(0.5f);
    s.SetLoops(2).OnStepComplete([&] { ++steps; });
    // Duration is the length of one pass, not of both loops.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Run(0.75f);
    EXPECT_EQ(t.LocalPosition().x, 1.0f);  // waiting out the interval
    // The move is over, but the step counts only once the interval has passed too.
    EXPECT_EQ(steps, 0);
    Run(0.5f);  // 1.25 s: a quarter into the second loop
    EXPECT_EQ(steps, 1);
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-3f);
    Run(0.8f);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenFixture, RefusedAdditionsAreReportedAndChangeNothing) {
    LogCapture log;
    Sequence a = tweens.NewSequence();
    Sequence b = tweens.NewSequence();
    Tween tw = tweens.LocalMoveX(t, 1.0f, 0.5f);
    a.Append(tw);
    b.Append(tw);  // already in a sequence
    EXPECT_FLOAT_EQ(b.Duration(), 0.0f);
    Tween running = tweens.LocalScale(t, 2.0f, 1.0f);
    // Lets both `running` and `a` begin, which is what makes the next two additions invalid.
    Frames(2);
    b.Append(running);                           // already playing
    a.Append(tweens.LocalMoveY(t, 1.0f, 0.5f));  // a has begun
    EXPECT_FLOAT_EQ(a.Duration(), 0.5f);
    // One message for each refused addition: a tween already owned, one already playing, and one
    // offered to a sequence that has begun.
    EXPECT_EQ(log.Count("Sequence:"), 3);
    EXPECT_TRUE(running.IsActive());
}

TEST_F(TweenFixture, PathTweensFollowTheirPoints) {
    // Linear: constant speed by length over two segments of length 1 and 3.
    tweens.Path(t, TweenPath(PathType::Linear, {{1, 0, 0}, {1, 3, 0}}), 1.0f).SetEase(Ease::Linear);
    // The path leads from the current position at the origin through the listed points, 4 units in
    // all, so a quarter of the time ends exactly at the first point.
    Run(0.25f);
    EXPECT_NEAR(glm::length(t.Position() - Vector3(1, 0, 0)), 0.0f, 1e-3f);
    Run(0.75f);
    EXPECT_EQ(t.Position(), Vector3(1, 3, 0));

    TweenPath curve(PathType::CatmullRom, {{1, 1, 0}, {2, 0, 0}, {3, 1, 1}}, 8);
    // The start is handed to Build and is not part of the list, so PointAt(0) returns it.
    ASSERT_TRUE(curve.Build(Vector3(0.0f)));
    // The curve passes through every point.
    for (const Vector3& p : curve.Points()) {
        bool near = false;
        for (const Vector3& s : curve.Samples()) near = near || glm::length(s - p) < 1e-4f;
        EXPECT_TRUE(near);
    }
    EXPECT_EQ(curve.PointAt(1.0f), Vector3(3, 1, 1));
    EXPECT_EQ(curve.PointAt(0.0f), Vector3(0.0f));

    // Each cubic segment takes two control points and an end point. From the origin the middle is
    // at x = 0.5, y = 3/8 + 3/8 = 0.75.
    TweenPath bezier(PathType::CubicBezier, {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 16);
    ASSERT_TRUE(bezier.Build(Vector3(0.0f)));
    EXPECT_NEAR(bezier.PointAt(0.5f).x, 0.5f, 0.02f);
    EXPECT_GT(bezier.PointAt(0.5f).y, 0.7f);  // bowed towards the control points
    EXPECT_EQ(bezier.PointAt(1.0f), Vector3(1, 0, 0));

    std::string error;
    TweenPath bad(PathType::CubicBezier, {{0, 1, 0}, {1, 1, 0}});
    // Two points do not fill a segment, so Build returns false and explains why. The error string
    // is optional, as the empty path below shows.
    EXPECT_FALSE(bad.Build(Vector3(0.0f), &error));
    EXPECT_NE(error.find("threes"), std::string::npos);
    EXPECT_FALSE(TweenPath(PathType::Linear, {}).Build(Vector3(0.0f)));
}

TEST_F(TweenFixture, EndlessPathLoopRestartsFromTheFirstPoint) {
    // Starts on the first listed point, so the lead-in has no length and the whole second is spent
    // on the 2 units that follow.
    t.SetPosition(Vector3(0.0f));
    tweens.Path(t, TweenPath(PathType::Linear, {{0, 0, 0}, {2, 0, 0}}), 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    Run(0.5f);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-3f);
    Run(0.75f);
    EXPECT_NEAR(t.Position().x, 0.5f, 1e-3f);  // back from the start of the path
    Run(10.0f);
    EXPECT_TRUE(tweens.IsTweening(t));
}

}  // namespace
