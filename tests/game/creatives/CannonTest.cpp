// The aim-and-shoot cannon: the path preview against a real flight, aiming through the controller, the
// shot's speed rules, the magazine and its counter, and the Shoot animation that fires.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/ui/WorldText.h"
#include "game/RegisterGameTypes.h"
#include "game/creatives/AimController.h"
#include "game/creatives/AimSpawner.h"
#include "game/creatives/CannonBody.h"
#include "game/creatives/Trajectory.h"
#include "game/creatives/Trajectoryline.h"
#include "kit/RegisterKitTypes.h"
#include "tests/game/BallWorld.h"

namespace {

using engine::Vector3;

// AddCannon puts the cannon on this layer and the controller test builds its hit mask from the
// same constant, so the two must change together or the finger finds no cannon.
constexpr int kCannonLayer = 9;

// AddCannon builds and wires a whole cannon under the inherited engine. Tests then aim it either
// with injected fingers through an AimController or directly through Shoot, which makes the
// StartAim, UpdateAim, EndAim calls in that order. The balls that result are read back from the
// inherited ball manager.
class CannonTest : public balltest::BallWorld {
protected:
    CannonTest() {
        // Animation events find CannonBody::Shoot through the registry.
        engine::RegisterEngineTypes();
        kit::RegisterKitTypes();
        game::RegisterGameTypes();
    }

    // A cannon at `at` with `magazine` display balls stacked beside it, a counter, dots, a line and an
    // outline; with `animated`, a body whose "Shoot" state fires 0.1 s in.
    game::AimSpawner* AddCannon(const Vector3& at, int magazine, bool animated = false) {
        // The references are wired between BeginBuild and EndBuild. The cannon has already set
        // itself up when this function returns: the magazine test reads a counter of 5 and a queue
        // one ball short without running a step.
        engine.BeginBuild();
        engine::GameObject* g = engine.CreateObject("Cannon");
        g->SetLayer(kCannonLayer);
        g->transform().SetPosition(at);
        auto* hit = g->AddComponent<engine::SphereCollider>();
        hit->radius = 0.7f;
        hit->isTrigger = true;
        auto* cannon = g->AddComponent<game::AimSpawner>();
        cannon->spawnPoint = engine.CreateObject("Barrel", &g->transform());
        cannon->spawnPoint->transform().SetForward({0, 1, 0});
        cannon->amountText =
            engine.CreateObject("Counter", &g->transform())->AddComponent<engine::WorldText>();
        cannon->lineRenderer = g->AddComponent<engine::LineRenderer>();
        cannon->outline = g->AddComponent<engine::OutlineHighlight>();
        cannon->outline->SetEnabled(false);
        engine::GameObject* dots = engine.CreateObject("Dots", &g->transform());
        cannon->trajectory = dots->AddComponent<game::Trajectory>();
        // Ten dots start switched off, and updating the path switches on those that have a point.
        // A preview of 50 points is longer than this row, so only the line renderer shows all of
        // it.
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* dot = engine.CreateObject("Dot", &dots->transform());
            dot->SetActive(false);
            cannon->trajectory->points.push_back(dot);
        }
        engine::GameObject* mag = engine.CreateObject("Magazine", &g->transform());
        for (int i = 0; i < magazine; ++i) {
            engine::GameObject* b =
                engine.CreateObject("Display Ball " + std::to_string(i), &mag->transform());
            // A higher index sits higher in the stack. As the cannon feeds the highest ball first,
            // "Display Ball 6" of seven goes before "Display Ball 5".
            b->transform().SetLocalPosition({-1.0f, 0.35f * static_cast<float>(i), 0.0f});
            b->AddComponent<game::Ball>();
        }
        // With an animator, releasing the aim only starts the "Shoot" state, and the ball leaves
        // when the event 0.1 s into it calls CannonBody. Without one, the ball leaves during
        // EndAim.
        if (animated) {
            engine::GameObject* body = engine.CreateObject("Body", &g->transform());
            auto* animator = body->AddComponent<engine::Animator>();
            animator->AddState("Idle", 1.0f, true);
            engine::AnimatorState& shoot = animator->AddState("Shoot", 0.3f);
            shoot.nextState = "Idle";
            engine::AnimationEvent fire;
            fire.time = 0.1f;
            fire.functionName = "Shoot";
            shoot.events.push_back(fire);
            animator->defaultState = "Idle";
            body->AddComponent<game::CannonBody>();
            cannon->animator = animator;
        }
        engine.EndBuild();
        return cannon;
    }
    // The newest ball in play, or nullptr.
    game::Ball* LastBall() const {
        return manager->AllBalls().empty() ? nullptr : manager->AllBalls().back();
    }
    std::string Counter(game::AimSpawner* c) const { return c->amountText->text; }
    // A full aim: start, one update, end, with `pull` as the finger's movement on the play plane.
    void Shoot(game::AimSpawner* c, const Vector3& pull) {
        // A failed ASSERT returns from this helper only, not from the test that called it, so the
        // checks after the call still run. The pull is handed over directly, so no finger is
        // needed.
        ASSERT_TRUE(c->StartAim(nullptr));
        c->UpdateAim(nullptr, pull);
        c->EndAim(nullptr, pull);
    }
};

TEST_F(CannonTest, ThePreviewFollowsTheFlightOfALaunchedBall) {
    const Vector3 start{-2.0f, 1.0f, 0.0f};
    const Vector3 velocity{4.0f, 6.0f, 0.0f};
    std::vector<Vector3> path;
    game::Trajectoryline::Plot(engine, start, velocity, 20, path);
    ASSERT_EQ(path.size(), 20u);
    // Each point is five physics steps on; the first already carries one of them.
    EXPECT_NEAR(path[0].x, start.x + velocity.x * 5 * kStep, 1e-4f);

    game::Ball* ball = Spawn(start, velocity);
    ASSERT_NE(ball, nullptr);
    float worst = 0.0f;
    for (size_t k = 0; k < path.size(); ++k) {
        // The step comes before the comparison because path[0] is already 0.05 s into the flight.
        // Comparing first would set the ball one point behind the preview throughout.
        Step(5);  // five fixed steps of 0.01 s per frame of 0.01 s
        worst = std::max(worst, glm::length(ball->transform().Position() - path[k]));
    }
    // The preview takes gravity in steps five times longer than the world's: it drifts low by
    // g * t * (4 steps) / 2, about 0.2 after a second.
    EXPECT_LT(worst, 0.25f) << "the ball left the previewed path";
    EXPECT_GT(glm::length(path.back() - start), 3.0f) << "a second of flight, not a few centimetres";
}

TEST_F(CannonTest, TheControllerAimsTheCannonUnderTheFingerAndShootsAgainstThePull) {
    game::AimSpawner* cannon = AddCannon({0, 2, 0}, 3);
    auto* controller = engine.CreateObject("Aim")->AddComponent<game::AimController>();
    controller->hitLayer = engine::LayerMask::Of({kCannonLayer});
    // 0.6 s outlasts the 0.5 s hop, so the barrel is loaded before the finger comes down.
    Step(60);  // the first display ball hops into the barrel

    // A finger that lands next to the cannon aims nothing.
    input->InjectFingerDown(1, ScreenOf({2.0f, -2.0f, 0}));
    Step();
    EXPECT_EQ(controller->CurrentSpawner(), nullptr);
    input->InjectFingerUp(1, ScreenOf({2.0f, -2.0f, 0}));
    Step();

    input->InjectFingerDown(1, ScreenOf({0, 2, 0}));
    Step();
    ASSERT_EQ(controller->CurrentSpawner(), cannon);
    EXPECT_TRUE(cannon->outline->IsShown());
    // The finger goes from (0, 2) to (-1, 3), a pull of (-1, 1). The barrel should then point
    // along (1, -1), which is about (0.71, -0.71) once normalized.
    input->InjectFingerMove(1, ScreenOf({-1.0f, 3.0f, 0}));  // pull up and left
    Step(10);
    EXPECT_NEAR(controller->MouseDelta().x, -1.0f, 0.02f);
    EXPECT_NEAR(controller->MouseDelta().y, 1.0f, 0.02f);
    EXPECT_EQ(cannon->PreviewPoints().size(), 50u);
    EXPECT_EQ(cannon->lineRenderer->PositionCount(), 50u);
    EXPECT_TRUE(cannon->trajectory->points[0]->ActiveSelf());
    const Vector3 barrel = cannon->spawnPoint->transform().Forward();
    EXPECT_GT(barrel.x, 0.5f) << "the barrel turned against the pull";
    EXPECT_LT(barrel.y, 0.0f);

    input->InjectFingerUp(1, ScreenOf({-1.0f, 3.0f, 0}));
    Step();
    EXPECT_EQ(controller->CurrentSpawner(), nullptr);
    EXPECT_FALSE(cannon->outline->IsShown());
    ASSERT_NE(LastBall(), nullptr) << "without an animator the shot goes at once";
    const Vector3 v = LastBall()->GetVelocity();
    // The pull of (-1, 1) times a force of 5, turned round, gives (5, -5). Its length of about 7.1
    // is under the cap of 25, so the pull is used as it is.
    EXPECT_NEAR(v.x, 5.0f, 0.3f);
    EXPECT_NEAR(v.y, -5.0f, 0.3f);
    EXPECT_FALSE(cannon->trajectory->points[0]->ActiveSelf()) << "the dots go with the shot";
    EXPECT_EQ(cannon->lineRenderer->PositionCount(), 50u) << "the line keeps its shape";
}

TEST_F(CannonTest, TheShotsSpeedIsCappedAtLongPullsAndStretchedAtShortOnes) {
    struct Case {
        Vector3 pull;
        float shot;     // speed of the ball
        float preview;  // speed the preview starts with
    };
    // The pull's length is held between 1 and 5 and multiplied by 5 for the shot, while the
    // preview has its own floor of 6. A pull of 0.5 thus shoots at 5 and previews at 6. A zero
    // pull has no direction to stretch along and stays zero.
    const Case cases[] = {
        {{0, -8, 0}, 25.0f, 25.0f},  // longer than mouseDeltaMagnitude: capped at 5 x 5
        {{3, 0, 0}, 15.0f, 15.0f},   // in between: force x pull
        {{0, -1, 0}, 5.0f, 6.0f},    // a pull of 1: the shot at 5, the preview at least 6
        {{0.5f, 0, 0}, 5.0f, 6.0f},  // short pulls are stretched to 1 for the shot
        {{0, 0, 0}, 0.0f, 0.0f},     // a tap: no speed at all
    };
    for (const Case& c : cases) {
        // Each case gets a new cannon with one ball, destroyed at the end of the pass so that the
        // next can stand in the same place. Balls fired earlier stay in play, but the speed is
        // read from the cannon and not from them.
        game::AimSpawner* cannon = AddCannon({0, 0, 0}, 1);
        Shoot(cannon, c.pull);
        const engine::Vector2 v = cannon->SpawnBallVelocity();
        EXPECT_NEAR(glm::length(v), c.shot, 1e-3f) << "pull " << c.pull.x << "," << c.pull.y;
        // With no speed the dot product would be exactly 0 and fail the strict comparison, so the
        // tap is left out. The preview check below leaves it out too.
        if (c.shot > 0.0f) {
            EXPECT_LT(glm::dot(v, engine::Vector2(c.pull)), 0.0f) << "opposite to the pull";
        }
        if (c.preview > 0.0f) {
            // The preview's first point is five steps of h = fixed step / 0.2 along its start velocity.
            const float h = engine.time().FixedDeltaTime() / 0.2f;
            // The first point is v * h + g * h * h from the muzzle, because gravity is added to
            // the velocity before the move. Taking off the gravity part and dividing by h gives v
            // back. With h = 0.01 / 0.2 = 0.05, a start speed of 6 contributes 0.3 units.
            const Vector3 first = cannon->PreviewPoints()[0] - cannon->spawnPoint->transform().Position();
            EXPECT_NEAR(glm::length(first - physics->Gravity() * h * h) / h, c.preview, 1e-2f)
                << "pull " << c.pull.x << "," << c.pull.y;
        }
        engine.DestroyImmediate(&cannon->gameObject());
    }
}

TEST_F(CannonTest, ATapFiresABallThatDropsFromTheMuzzle) {
    game::AimSpawner* cannon = AddCannon({1, 3, 0}, 1);
    // The cannon accepts the aim straight after being built, although no step has run and the
    // first display ball is still hopping.
    Shoot(cannon, {0, 0, 0});
    ASSERT_NE(LastBall(), nullptr);
    EXPECT_NEAR(LastBall()->transform().Position().x, 1.0f, 1e-4f);
    Step(30);
    EXPECT_NEAR(LastBall()->transform().Position().x, 1.0f, 1e-3f) << "straight down";
    EXPECT_LT(LastBall()->transform().Position().y, 3.0f);
}

TEST_F(CannonTest, TheMagazineEmptiesHighestFirstAndTheCounterRunsPastZero) {
    game::AimSpawner* cannon = AddCannon({0, 0, 0}, 7);
    // AddCannon sets no shot count, so the 5 comes from the component itself and is independent of
    // the seven display balls.
    EXPECT_EQ(Counter(cannon), "5");
    ASSERT_EQ(cannon->BallsInOrder().size(), 6u) << "the first one is on its way";
    EXPECT_EQ(cannon->BallsInOrder().front()->gameObject().Name(), "Display Ball 5") << "highest first";
    for (int shot = 1; shot <= 7; ++shot) {
        // One second covers the next ball's wait of 0.25 s and its hop of 0.5 s. The counter then
        // runs 4, 3, 2, 1, 0, -1, -2, as it goes down with each shot and does not stop at zero.
        Step(100);
        Shoot(cannon, {0, -2, 0});
        EXPECT_EQ(Counter(cannon), std::to_string(5 - shot));
    }
    EXPECT_EQ(Counter(cannon), "-2") << "more display balls than shots on the counter";
    EXPECT_FALSE(cannon->HasBall());
    // Waiting again shows that the refusal lasts, and is not just a ball still on its way.
    Step(100);
    EXPECT_FALSE(cannon->StartAim(nullptr)) << "an empty magazine refuses to aim";
    EXPECT_EQ(cannon->SpawnedBullets(), 7);
    EXPECT_EQ(InPlay(), 7u);
}

TEST_F(CannonTest, ADisplayBallHopsIntoTheBarrelAfterItsDelayAndGoesAway) {
    game::AimSpawner* cannon = AddCannon({0, 0, 0}, 2);
    engine::GameObject* first = engine.Find("Cannon/Magazine/Display Ball 1");
    engine::GameObject* second = engine.Find("Cannon/Magazine/Display Ball 0");
    ASSERT_NE(first, nullptr);
    // The ball starts at a height of 0.35 and the barrel is at 0. On a straight line it would be
    // down to about 0.14 by now, so a height above 0.35 proves the arc.
    Step(30);  // 0.3 s into the 0.5 s hop
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_GT(first->transform().Position().y, 0.35f) << "a jump rises above the straight line";
    Step(25);
    EXPECT_FALSE(first->ActiveSelf()) << "in the barrel: hidden";
    Shoot(cannon, {0, -2, 0});
    // The shot sends the second ball off after 0.25 s. At 0.20 s it has not moved, and at 0.80 s
    // it is past the end of its hop at 0.75 s.
    Step(20);
    EXPECT_NEAR(second->transform().LocalPosition().x, -1.0f, 1e-4f) << "still waiting out its 0.25 s";
    Step(60);
    EXPECT_FALSE(second->ActiveSelf());
}

TEST_F(CannonTest, TheShootAnimationFiresAtItsEventAndFeedsTheNextBall) {
    game::AimSpawner* cannon = AddCannon({0, 0, 0}, 2, true);
    Step(60);
    Shoot(cannon, {0, -2, 0});
    EXPECT_TRUE(cannon->animator->IsInState("Shoot"));
    // The two waits end 0.05 s and 0.15 s after the release, one on either side of the event at
    // 0.1 s.
    Step(5);
    EXPECT_EQ(InPlay(), 0u) << "not before the firing moment";
    Step(10);
    EXPECT_EQ(InPlay(), 1u);
    EXPECT_EQ(Counter(cannon), "4");
    // The next ball already counts as loaded here, about 0.05 s after the shot, while it is still
    // waiting to hop.
    EXPECT_TRUE(cannon->HasBall());
}

TEST_F(CannonTest, TheDotsShrinkAlongThePathAndThoseBeyondItGoOff) {
    game::AimSpawner* cannon = AddCannon({0, 0, 0}, 1);
    game::Trajectory* dots = cannon->trajectory;
    std::vector<Vector3> path = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    dots->UpdatePoints(path);
    EXPECT_FLOAT_EQ(dots->points[0]->transform().LocalScale().x, 0.25f);
    // Sizes run from 0.25 towards 0.1 by index over path length: dot 2 of a four-point path gets
    // 0.25 - 0.15 * 2 / 4 = 0.175. Dot 4 has no point to sit on and goes off.
    EXPECT_FLOAT_EQ(dots->points[2]->transform().LocalScale().x, 0.25f + (0.1f - 0.25f) * 2.0f / 4.0f);
    EXPECT_EQ(dots->points[3]->transform().Position(), Vector3(3, 0, 0));
    EXPECT_TRUE(dots->points[3]->ActiveSelf());
    EXPECT_FALSE(dots->points[4]->ActiveSelf());
    dots->SetActive(false);
    EXPECT_FALSE(dots->points[0]->ActiveSelf());
}

TEST_F(CannonTest, ThePointerLauncherThrowsItsOwnBodyTheWayOfThePull) {
    // World gravity and the body's own are both off, so the velocity read a step after the release
    // is still the launch velocity.
    gravity = false;
    engine.BeginBuild();
    engine::GameObject* g = engine.CreateObject("Launcher");
    g->transform().SetPosition({0, 0, 0});
    auto* rb = g->AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    g->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    auto* line = g->AddComponent<engine::LineRenderer>();
    auto* launcher = g->AddComponent<game::Trajectoryline>();
    engine.EndBuild();
    (void)launcher;

    // The finger lands about 1.4 units from the body, whose collider has a radius of 0.2, so the
    // launcher does not need to be touched. Only the movement from (1, 1) to (2, 3) counts.
    input->InjectFingerDown(0, ScreenOf({1, 1, 0}));
    Step();
    input->InjectFingerMove(0, ScreenOf({2, 3, 0}));
    Step();
    EXPECT_TRUE(line->Enabled());
    EXPECT_EQ(line->PositionCount(), 100u);
    input->InjectFingerUp(0, ScreenOf({2, 3, 0}));
    Step();
    EXPECT_FALSE(line->Enabled());
    const Vector3 v = rb->Velocity();
    EXPECT_NEAR(v.x, 5.0f, 0.1f) << "pull (1, 2) x power 5";
    EXPECT_NEAR(v.y, 10.0f, 0.1f);
}

}  // namespace
