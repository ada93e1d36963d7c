// The sine loops and the endless path.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "kit/modules/animation/AnimationPath.h"
#include "kit/modules/animation/MoveAnimationLoop.h"
#include "kit/modules/animation/RotateAnimationLoop.h"
#include "kit/modules/animation/ScaleAnimationLoop.h"

namespace {

using engine::Vector3;

// At 100 frames a second the sampled times fall on whole frames: 0.25 s is 25 steps and 0.1 s is
// 10.
constexpr float kFrame = 1.0f / 100.0f;

class AnimationLoopsTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Declared after `engine`, since members are initialised in declaration order and this one
    // calls into it.
    engine::TweenEngine& tweens = engine.AddSystem<engine::TweenEngine>();
    engine::LogCapture log;

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. A quotient such as 24.9999 would otherwise be
        // cut to 24 and the wave would be read one frame early.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) engine.Step(kFrame);
    }
    // A component of type T on a fresh object at `position`, its fields set by `configure` before it
    // is created.
    template <class T, class F>
    T* Make(const Vector3& position, F&& configure) {
        // Inside the bracket the position and the configured fields are settled before the
        // component comes to life, so a loop takes its centre from `position` and not from the
        // origin.
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Looped");
        g->transform().SetPosition(position);
        T* t = g->AddComponent<T>();
        configure(*t);
        engine.EndBuild();
        return t;
    }
};

TEST_F(AnimationLoopsTest, AMoveLoopSwingsAroundItsStartOnGameTime) {
    auto* loop = Make<kit::MoveAnimationLoop>({1, 2, 0}, [](auto&) {});
    Run(0.25f);
    // The defaults swing each axis by 1 at 5 radians a second: sin(1.25) is about 0.949, so x goes
    // from 1 to 1.949 and y from 2 to 2.949.
    const float s = std::sin(0.25f * 5.0f);
    EXPECT_NEAR(loop->transform().Position().x, 1.0f + s, 1e-4f);
    EXPECT_NEAR(loop->transform().Position().y, 2.0f + s, 1e-4f);
    EXPECT_NEAR(loop->transform().Position().z, s, 1e-4f);
    EXPECT_NEAR(s, 0.95f, 0.01f);

    // Frozen at time scale 0, unless it runs on real time.
    auto* real = Make<kit::MoveAnimationLoop>({0, 0, 0}, [](auto& l) {
        l.timeIndependent = true;
        l.magnitudeY = l.magnitudeZ = 0.0f;
    });
    engine.time().SetTimeScale(0.0f);
    const Vector3 frozen = loop->transform().Position();
    // Ten frames at time scale 0: the first loop must not move at all, while the one on real time
    // reaches sin(0.5), about 0.479.
    Run(0.1f);
    EXPECT_EQ(loop->transform().Position(), frozen);
    EXPECT_NEAR(real->transform().Position().x, std::sin(0.1f * 5.0f), 1e-4f);
}

TEST_F(AnimationLoopsTest, AMoveLoopOnWorldPositionsIgnoresItsParent) {
    engine::GameObject* parent = engine.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    // The object sits at world x 10 under a parent that is also at x 10. Had the loop written its
    // world centre as a local position, x would come out as 20.
    auto* loop = Make<kit::MoveAnimationLoop>({10, 5, 0}, [&](auto& l) {
        l.local = false;
        l.magnitudeX = l.magnitudeZ = 0.0f;
        l.transform().SetParent(&parent->transform());
    });
    Run(0.1f);
    EXPECT_NEAR(loop->transform().Position().y, 5.0f + std::sin(0.5f), 1e-4f);
    EXPECT_NEAR(loop->transform().Position().x, 10.0f, 1e-4f);
}

TEST_F(AnimationLoopsTest, AScaleLoopReachesNothingAtEachTroughAndTwiceAtEachCrest) {
    auto* loop = Make<kit::ScaleAnimationLoop>({0, 0, 0}, [](auto&) {});
    float lowest = 10.0f, highest = -10.0f;
    // The scale follows 1 + sin(5t), one wave in about 1.26 s, so 300 frames cover two troughs and
    // two crests. Frames are 0.05 radians apart, which puts the nearest sample within about 0.0003
    // of a peak, inside the tolerance.
    for (int i = 0; i < 300; ++i) {
        engine.Step(kFrame);
        lowest = std::min(lowest, loop->transform().LocalScale().y);
        highest = std::max(highest, loop->transform().LocalScale().y);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-3f);
    EXPECT_NEAR(highest, 2.0f, 1e-3f);
}

TEST_F(AnimationLoopsTest, ResetOnEnableDecidesWhetherTheWaveRestartsAfterADisable) {
    for (bool reset : {true, false}) {
        auto* loop = Make<kit::MoveAnimationLoop>({0, 0, 0}, [&](auto& l) { l.resetOnEnable = reset; });
        Run(0.1f);
        loop->gameObject().SetActive(false);
        Run(0.5f);  // the wave keeps its phase while disabled
        loop->gameObject().SetActive(true);
        Run(0.1f);
        // A restarted wave has run 0.1 s since enabling, giving sin(0.5) = 0.479; a kept one has
        // run 0.1 + 0.1 s, giving sin(1.0) = 0.841. Both are measured from the original centre, so
        // enabling must not take the displaced position as a new one.
        const float expected = std::sin((reset ? 0.1f : 0.2f) * 5.0f);
        EXPECT_NEAR(loop->transform().LocalPosition().x, expected, 1e-4f) << "resetOnEnable " << reset;
    }
}

TEST_F(AnimationLoopsTest, ARotateLoopRocksAboutTheObjectsOwnStartingAxis) {
    auto* loop = Make<kit::RotateAnimationLoop>({0, 0, 0}, [](auto& l) {
        l.magnitudeX = l.magnitudeY = 0.0f;
        l.magnitudeZ = 10.0f;
        // Tipped on its side, so its own z axis is the world's x axis.
        l.transform().SetLocalRotation(engine::FromEuler({0, 90, 0}));
    });
    float most = 0.0f;
    for (int i = 0; i < 200; ++i) {
        engine.Step(kFrame);
        // The object's up axis swings about world x, staying in the y-z plane.
        const Vector3 up = loop->transform().Up();
        // A rock about any axis other than the object's own z would tip the up axis out of the y-z
        // plane and give it an x part.
        EXPECT_NEAR(up.x, 0.0f, 1e-4f);
        // The angle is taken from world up, in degrees and without its sign, so swings to both
        // sides count towards the 10-degree peak.
        most = std::max(most, std::abs(std::atan2(up.z, up.y)) * 180.0f / 3.14159265f);
    }
    EXPECT_NEAR(most, 10.0f, 0.05f);
}

TEST_F(AnimationLoopsTest, APathRunsThroughItsPointsInFiveSecondsAndStartsAgainFromTheFirst) {
    auto* path = Make<kit::AnimationPath>({9, 9, 9}, [](kit::AnimationPath& p) {
        p.points = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}};
    });
    EXPECT_EQ(path->transform().Position(), Vector3(0, 0, 0)) << "placed on the first point";
    float farthest = 0.0f;
    // 4.95 s stops just short of the 5 s pass; the further 0.1 s lands at 5.05 s, just into the
    // next one.
    for (int i = 0; i < 495; ++i) {
        engine.Step(kFrame);
        farthest = std::max(farthest, path->transform().Position().y);
    }
    EXPECT_GT(farthest, 3.5f) << "reached the last point's leg within one pass";
    Run(0.1f);
    EXPECT_LT(path->transform().Position().y, 1.0f) << "back near the start for the next pass";
    // Starting a new pass must not leave the previous tween running beside it.
    EXPECT_EQ(tweens.ActiveCount(), 1u);

    // Disabling stops it; enabling again runs one tween, from the first point.
    path->gameObject().SetActive(false);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    const Vector3 left = path->transform().Position();
    Run(0.5f);
    EXPECT_EQ(path->transform().Position(), left);
    path->gameObject().SetActive(true);
    // Checked before any frame runs: enabling itself puts the object back on the first point.
    EXPECT_EQ(path->transform().Position(), Vector3(0, 0, 0));
    EXPECT_EQ(tweens.ActiveCount(), 1u);

    // Without points it stays put and says where it is.
    auto* empty = Make<kit::AnimationPath>({1, 1, 1}, [](auto&) {});
    // "Looped" in the message is the name that Make gives its objects.
    EXPECT_EQ(empty->transform().Position(), Vector3(1, 1, 1));
    EXPECT_TRUE(log.Contains("'Looped' has no points"));
}

}  // namespace
