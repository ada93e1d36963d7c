/*
 * Builds one ball-launching tube (or a CustomSpawner) in a two-chunk level and measures when balls
 * appear while simulated time is stepped. The shared rate sets both the fill time of the spawn
 * timer and the speed of the "Spawn" animation, and the ball leaves when that animation ends, so
 * expected times are the sum of the two. Other tests change what gates a launch: game state,
 * current chunk, camera move and time scale. They rely on the frame length: Step(n) without a
 * length advances 0.01 s a frame, while the timing measurements use 0.005 s.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/deform/StretchDeformer.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/geometry/Mesh.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "game/LevelWorld.h"
#include "game/RegisterGameTypes.h"
#include "game/ballsystem/BallAutoSpawner.h"
#include "game/ballsystem/CustomSpawner.h"
#include "game/core/UpgradeableValue.h"
#include "kit/modules/gameloop/GameManager.h"

namespace {

using balltest::LevelWorld;
using engine::Vector3;
using game::BallAutoSpawner;

// Data assets outlive the scene that uses them: a base destroyed after the world.
struct SpawnerAssets {
    game::UpgradeableValue rate;
};

// Bases are built left to right and destroyed in reverse, so SpawnerAssets has to stay first in
// this list for the rate to outlive LevelWorld.
struct SpawnerTest : SpawnerAssets, LevelWorld {
    static constexpr float kSpawnLength = 0.4f;  // the "Spawn" state at speed 1

    SpawnerTest() {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        gravity = false;
        // A level of two chunks, so completing the first moves the camera and blocks play.
        level = BuildLevel({50, 50});
        levelManager = AddLevelManager(level);
        rate.startValue = 2.0f;
        rate.addValuePerLevel = 1.0f;
        rate.Setup("Test");
    }

    /// A tube as the content authors it: an animator whose "Spawn" state squashes the body's mesh
    /// through its stretch deformer and, on leaving, launches the ball.
    BallAutoSpawner* AddTube(bool chunkActive = true) {
        // The spawner's references are all filled in before EndBuild, the way a scene would supply
        // them, and the single Step afterwards runs a first frame before the chunk flag is set.
        engine.BeginBuild();
        engine::GameObject* tube = engine.CreateObject("Tube");
        tube->transform().SetPosition({0, 4, 0});
        auto* spawner = tube->AddComponent<BallAutoSpawner>();
        auto* animator = tube->AddComponent<engine::Animator>();
        animator->AddState("Idle", 1.0f, true);
        engine::AnimatorState& spawn = animator->AddState("Spawn", kSpawnLength);
        // The "Speed" parameter scales playback, so at speed 2 the 0.4 s clip takes 0.2 s.
        spawn.speedParameter = "Speed";
        spawn.nextState = "Idle";
        spawn.observerTypes.push_back("TubeSpawnAnimation");
        engine::AnimationTrack squash;
        // This has to match the name of the child object created further down, since the track
        // finds its target by that name.
        squash.path = "Body";
        squash.property = engine::AnimationTrack::Property::Number;
        squash.component = "StretchDeformer";
        squash.field = "factor";
        // The factor goes from 0 to -0.3 halfway and back to 0 at the end, so the tube is at rest
        // again when the ball leaves. At speed 2 the lowest point comes 0.1 s after the start.
        squash.keys = {{0.0f, {}, 0.0f}, {kSpawnLength * 0.5f, {}, -0.3f}, {kSpawnLength, {}, 0.0f}};
        spawn.tracks.push_back(squash);
        animator->defaultState = "Idle";
        engine::GameObject* body = engine.CreateObject("Body", &tube->transform());
        auto* renderer = body->AddComponent<engine::MeshRenderer>();
        renderer->primitive = engine::PrimitiveKind::Cylinder;
        auto* deformer = body->AddComponent<engine::StretchDeformer>();
        engine::GameObject* mouth = engine.CreateObject("Mouth", &tube->transform());
        // With the tube at y = 4 this puts the mouth at y = 3.4, the height LaunchTimes checks for
        // each new ball.
        mouth->transform().SetLocalPosition({0, -0.6f, 0});
        spawner->spawnRate = &rate;
        spawner->spawnPoint = mouth;
        spawner->mesh = renderer;
        spawner->stretch = deformer;
        spawner->modifyObject = body;
        spawner->animator = animator;
        engine.EndBuild();
        Step();
        spawner->SetChunkActive(chunkActive);
        return spawner;
    }

    /// Game time of each launch over `seconds`.
    std::vector<double> LaunchTimes(float seconds) {
        std::vector<double> out;
        // Balls already in play are left out by starting from the current count. The count must
        // not drop during the measurement, because a launch is noticed only when it rises above
        // the highest value seen.
        size_t seen = InPlay();
        // The predicate serves as a hook run on each step: it returns false throughout, so
        // stepping goes on for the full `seconds`. Times are therefore only as fine as the 0.005 s
        // step, and two balls appearing in one step would be recorded as one launch.
        StepUntil(
            [&] {
                if (InPlay() > seen) {
                    seen = InPlay();
                    out.push_back(Now());
                    // Seen in the frame it came out: at the tube's mouth.
                    EXPECT_TRUE(glm::length(manager->AllBalls().back()->transform().Position() -
                                            Vector3(0, 3.4f, 0)) < 1e-4f);
                }
                return false;
            },
            seconds, 0.005f);
        return out;
    }

    game::Level* level = nullptr;
    game::LevelManager* levelManager = nullptr;
};

// At rate 2 the timer takes 0.5 s and the animation, capped at speed 2, 0.2 s: a period of 0.7 s.
// At rate 1 it is 1 s plus 0.4 / 1.2, about 1.333 s.
TEST_F(SpawnerTest, TheTimerFillsAtTheRateAndTheBallLeavesWhenTheFasterAnimationEnds) {
    BallAutoSpawner* spawner = AddTube();
    ASSERT_TRUE(game->StartGame());
    struct Case {
        float rate;
        double period;  // timer, then the 0.4 s animation at min(rate + 0.2, 2)
    } cases[] = {{2.0f, 0.5 + 0.4 / 2.0}, {1.0f, 1.0 + 0.4 / 1.2}};
    for (const Case& c : cases) {
        rate.startValue = c.rate;
        rate.Setup("Test");
        manager->DespawnAllBalls();
        spawner->Spawn();  // a launch now: the timer starts from 0
        // Removing the ball just launched starts the count from zero, so the front ball examined
        // below is the first one measured.
        manager->DespawnAllBalls();
        const double start = Now();
        // Two periods and a small margin: 1.45 s at rate 2, enough for two launches but not a
        // third.
        std::vector<double> launches = LaunchTimes(2.0f * static_cast<float>(c.period) + 0.05f);
        ASSERT_GE(launches.size(), 2u) << c.rate;
        // The tolerance covers two 0.005 s steps and a little rounding.
        EXPECT_NEAR(launches[0] - start, c.period, 0.011) << c.rate;
        EXPECT_NEAR(launches[1] - launches[0], c.period, 0.011) << "the next wait starts at the launch";
        game::Ball* ball = manager->AllBalls().front();
        // The ball has been flying for a while by now; its velocity still equals startForce
        // because the fixture turns gravity off.
        EXPECT_TRUE(glm::length(ball->GetVelocity() - spawner->startForce) < 1e-4f);
    }
}

TEST_F(SpawnerTest, TheSpawnAnimationSquashesTheTubesOwnMeshCopy) {
    BallAutoSpawner* spawner = AddTube();
    auto* renderer = spawner->mesh;
    EXPECT_EQ(renderer->mesh, nullptr) << "the renderer draws the deformer's copy";
    ASSERT_NE(spawner->stretch->DeformedMesh(), nullptr);
    game->StartGame();
    float lowest = 0.0f;
    // Stepping ends in the frame the first ball appears, so the factor read afterwards is the one
    // at the launch. The lowest value is tracked along the way, and -0.25 leaves room for steps
    // that miss the exact -0.3 peak.
    StepUntil(
        [&] {
            lowest = std::min(lowest, spawner->stretch->factor);
            return InPlay() > 0;
        },
        1.0f, 0.005f);
    EXPECT_LT(lowest, -0.25f) << "the track drives the deformer's factor";
    EXPECT_NEAR(spawner->stretch->factor, 0.0f, 0.02f) << "back to rest when the ball leaves";
}

TEST_F(SpawnerTest, NothingLaunchesBeforeTheGameOrOffItsChunkButSpaceStillDoes) {
    BallAutoSpawner* spawner = AddTube();
    // 1.5 s is more than two full periods at rate 2, so a running timer would have launched by
    // now.
    Step(150);
    EXPECT_EQ(InPlay(), 0u) << "PreGame";
    input->InjectKey("Space", true);
    Step();
    input->InjectKey("Space", false);
    // 0.6 s outlasts the 0.2 s animation that the key press starts.
    Step(60);
    EXPECT_EQ(InPlay(), 1u) << "the development key launches whatever the state";

    spawner->SetChunkActive(false);
    game->StartGame();
    Step(150);
    // The one ball is the one the key launched; another 1.5 s with the game on has added none.
    EXPECT_EQ(InPlay(), 1u) << "its chunk is not current";
}

TEST_F(SpawnerTest, EveryLaunchAskedForMidAnimationGetsItsOwnAnimationAndBall) {
    BallAutoSpawner* spawner = AddTube();
    // Five asks 0.15 s apart, each inside the 0.2 s animation the one before started (rate 2).
    std::vector<double> launches;
    size_t seen = 0;
    for (int frame = 0; frame < 300; ++frame) {
        // Asks fall on frames 0, 30, 60, 90 and 120. The animations take 0.2 s each, so requests
        // pile up and the fifth ball is due about 1 s in, well within the 1.5 s loop. The game is
        // never started here, so the timer adds no balls of its own.
        if (frame % 30 == 0 && frame <= 120) spawner->SpawnBall();
        Step(1, 0.005f);
        if (InPlay() > seen) {
            seen = InPlay();
            launches.push_back(Now());
        }
    }
    ASSERT_EQ(launches.size(), 5u) << "none is lost to a restarted animation";
    for (size_t i = 1; i < launches.size(); ++i)
        EXPECT_GE(launches[i] - launches[i - 1], kSpawnLength / 2.0 - 0.006) << "one animation each";
    EXPECT_FALSE(spawner->IsAnimating());
    Step(40);
    EXPECT_EQ(InPlay(), 5u) << "and nothing more";

    // A chunk that stops being current launches the ball of the animation under way, and no more.
    manager->DespawnAllBalls();
    spawner->SpawnBall();
    spawner->SpawnBall();
    spawner->SpawnBall();
    // 0.1 s is halfway through the first of three animations, leaving two requests waiting. The
    // 0.8 s stepped after deactivation would be enough for all three, so a single ball shows that
    // the waiting ones were dropped.
    Step(10);
    spawner->SetChunkActive(false);
    Step(80);
    EXPECT_EQ(InPlay(), 1u);
}

TEST_F(SpawnerTest, AfterACameraMoveTheFirstLaunchCoversTheLastPartOfAPeriod) {
    BallAutoSpawner* spawner = AddTube();
    game->StartGame();
    Complete(level->chunks[0]->chunkGoal);
    ASSERT_FALSE(levelManager->CanPlay());
    // Stepping stops on the first frame that allows play, so the timer is read at its starting
    // value before it advances.
    ASSERT_TRUE(StepUntil([&] { return levelManager->CanPlay(); }, 2.5f));
    EXPECT_EQ(InPlay(), 0u) << "blocked while the camera moves";
    EXPECT_FLOAT_EQ(spawner->SpawnTimer(), 0.85f) << "set when play is allowed again";
    const double allowed = Now();
    std::vector<double> launches = LaunchTimes(0.5f);
    ASSERT_FALSE(launches.empty());
    // 0.15 of a period at rate 2 (0.075 s), then 0.2 s of animation.
    EXPECT_NEAR(launches[0] - allowed, 0.275, 0.011);
}

TEST_F(SpawnerTest, APausedGameStopsTheTimer) {
    BallAutoSpawner* spawner = AddTube();
    game->StartGame();
    // After 0.3 s of the 0.5 s fill at rate 2 the timer is part way, so it has a value to hold and
    // no ball has left yet.
    Step(30);
    const float timer = spawner->SpawnTimer();
    engine.time().SetTimeScale(0.0f);
    Step(300);
    EXPECT_FLOAT_EQ(spawner->SpawnTimer(), timer);
    EXPECT_EQ(InPlay(), 0u);
}

TEST_F(SpawnerTest, UpgradingTheRatePlaysTheUpgradeFeedbackOncePerUpgrade) {
    BallAutoSpawner* spawner = AddTube();
    auto* fx = engine.CreateObject("Upgrade Fx")->AddComponent<engine::FeedbackPlayer>();
    engine::Feedback punch;
    punch.type = engine::FeedbackType::PunchScale;
    punch.duration = 0.3f;
    fx->feedbacks.push_back(punch);
    spawner->upgradeFeedbacks = fx;
    EXPECT_FALSE(fx->IsPlaying());
    ASSERT_TRUE(rate.TryUpgrade());
    EXPECT_TRUE(fx->IsPlaying());
    // 0.6 s is twice the length of the punch.
    Step(60);
    EXPECT_FALSE(fx->IsPlaying()) << "played once, then over";
    // Disabled spawners stop listening.
    spawner->SetEnabled(false);
    // The upgrade itself has to succeed, otherwise silent feedback would prove nothing about the
    // disabled spawner.
    ASSERT_TRUE(rate.TryUpgrade());
    EXPECT_FALSE(fx->IsPlaying());
}

TEST_F(SpawnerTest, ACustomSpawnerStreamsBallsWhileTheGameIsOn) {
    engine::GameObject* g = engine.CreateObject("Custom");
    auto* custom = g->AddComponent<game::CustomSpawner>();
    custom->spawnRate = &rate;  // 2 a second
    Step();
    // One second would bring out two balls at this rate if the spawner ran before the game starts.
    Step(100);
    EXPECT_EQ(InPlay(), 0u);
    game->StartGame();
    // Launches are due at 0.5 s and 1 s, with no animation in between; the extra 0.05 s absorbs
    // frame rounding without reaching a third.
    Step(105);  // 1.05 s at two a second
    EXPECT_EQ(InPlay(), 2u);
    EXPECT_TRUE(glm::length(manager->AllBalls()[0]->GetVelocity() - custom->startForce) < 0.2f);
}

}  // namespace
