/*
 * Checks the effects that build geometry each frame: trails, ribbons, lines and particles. Trails
 * are driven by moving an object and stepping the engine, while most particle tests call Simulate
 * directly to choose exact times. Trails, lines and ribbons yield two vertices for each point, and
 * a particle yields a four-cornered quad, all appended to vertex and index lists that the caller
 * owns. Lifetimes and spacings are fixed so that the expected counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/DynamicVertex.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Ribbon.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Points live 0.5 s, which is 30 steps, and a new one is dropped after 0.1 units of travel. The
// tests choose their moves and step counts around these two numbers.
class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem<RenderWorld>();
        ball = engine.CreateObject("Ball");
        trail = ball->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // The trail samples the object's position during the step, so each call adds at most one
    // sample at p.
    void MoveAndStep(Vector3 p) {
        ball->transform().SetPosition(p);
        engine.Step(kDt);
    }
    Engine engine;
    GameObject* ball = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, DropsPointsByDistanceAndAgesThemOut) {
    MoveAndStep({0, 0, 0});
    EXPECT_EQ(trail->PositionCount(), 2u);  // first point plus the live end on it
    MoveAndStep({0.05f, 0, 0});             // below minVertexDistance: only the live end moves
    EXPECT_EQ(trail->PositionCount(), 2u);
    EXPECT_FLOAT_EQ(trail->GetPosition(1).x, 0.05f);
    // The distance counts from the last dropped point at x = 0, not from the live end at 0.05. 0.2
    // is above 0.1, so there are now two dropped points and the live end.
    MoveAndStep({0.2f, 0, 0});
    EXPECT_EQ(trail->PositionCount(), 3u);
    // Standing still for longer than `time` lets every dropped point expire but the live end.
    for (int i = 0; i < 40; ++i) engine.Step(kDt);
    // 40 steps are about 0.67 s, longer than the 0.5 s that a point lasts.
    EXPECT_LE(trail->PositionCount(), 2u);
}

TEST_F(TrailTest, ClearAndReEnableForgetTheOldPath) {
    // Each move of 0.2 drops a point, and ten steps take about 0.17 s, too short for any to
    // expire.
    for (int i = 0; i < 10; ++i) MoveAndStep({0.2f * i, 0, 0});
    EXPECT_GT(trail->PositionCount(), 5u);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0u);
    MoveAndStep({10, 0, 0});  // teleported: the trail restarts here, no streak back
    EXPECT_FLOAT_EQ(trail->GetPosition(0).x, 10.0f);
    for (int i = 0; i < 5; ++i) MoveAndStep({10.0f + 0.2f * i, 0, 0});
    // Switching the object off and on also starts the trail afresh, so the jump to x = -5 leaves
    // no streak from x = 10.
    ball->SetActive(false);
    ball->SetActive(true);
    MoveAndStep({-5, 0, 0});
    EXPECT_FLOAT_EQ(trail->GetPosition(0).x, -5.0f);
}

TEST_F(TrailTest, RingNeverGrowsPastMaxPoints) {
    for (int i = 0; i < 500; ++i) MoveAndStep({0.2f * i, 0, 0});
    // The extra one is the live end, which is counted on top of the dropped points.
    EXPECT_LE(trail->PositionCount(), static_cast<size_t>(trail->maxPoints) + 1);
    // Oldest first: dropped points rise along x (the live end may sit on the newest one).
    for (size_t i = 1; i + 1 < trail->PositionCount(); ++i)
        EXPECT_GT(trail->GetPosition(i).x, trail->GetPosition(i - 1).x);
}

TEST_F(TrailTest, GeometryWidthAndColourFollowAge) {
    trail->startWidth = 1.0f;
    trail->endWidth = 0.0f;
    trail->startColor = Color(1, 0, 0, 1);
    trail->endColor = Color(0, 0, 1, 0);
    // The first point is 14 steps old at the end, about 0.23 s or nearly half its life. Its width
    // has therefore shrunk clearly below 1 and its colour has moved towards blue.
    for (int i = 0; i < 15; ++i) MoveAndStep({0.2f * i, 0, 0});
    std::vector<RibbonPoint> scratch;
    std::vector<DynamicVertex> v;
    std::vector<uint32_t> idx;
    trail->AppendGeometry({0, 0, -10}, scratch, v, idx);
    ASSERT_GE(v.size(), 4u);
    // Each pair of neighbouring points is joined by two triangles, six indices. Four vertices give
    // 6 and eight give 18.
    EXPECT_EQ(idx.size(), (v.size() / 2 - 1) * 6);
    // Newest end: full width (1 across, in y as the view is along z), start colour.
    const DynamicVertex& a = v[v.size() - 2];
    const DynamicVertex& b = v[v.size() - 1];
    EXPECT_NEAR(glm::length(a.position - b.position), 1.0f, 1e-3f);
    EXPECT_NEAR(a.color.r, 1.0f, 1e-3f);
    // Oldest end: narrower and bluer.
    EXPECT_LT(glm::length(v[0].position - v[1].position), 0.9f);
    EXPECT_GT(v[0].color.b, 0.0f);
}

TEST(RibbonTest, FacesTheViewerAndLoops) {
    RibbonPoint pts[3] = {{{0, 0, 0}, 2.0f, Color::White()},
                          {{1, 0, 0}, 2.0f, Color::White()},
                          {{1, 1, 0}, 2.0f, Color::White()}};
    std::vector<DynamicVertex> v;
    std::vector<uint32_t> idx;
    AppendRibbon(pts, 1, {0, 0, -5}, false, v, idx);
    EXPECT_TRUE(v.empty());  // one point is no strip
    // The viewer is straight in front of a segment along x, so the width has to go along y.
    AppendRibbon(pts, 2, {0.5f, 0, -5}, false, v, idx);
    ASSERT_EQ(v.size(), 4u);
    // The strip spreads in the plane facing the viewer (y here), not towards it.
    EXPECT_NEAR(std::fabs(v[1].position.y - v[0].position.y), 2.0f, 1e-4f);
    EXPECT_NEAR(v[1].position.z - v[0].position.z, 0.0f, 1e-4f);
    v.clear();
    idx.clear();
    // Closing the loop makes three segments out of three points. With the first point repeated
    // that is 4 x 2 = 8 vertices and 3 x 6 = 18 indices.
    AppendRibbon(pts, 3, {0, 0, -5}, true, v, idx);
    EXPECT_EQ(v.size(), 8u);  // closed: the first point repeats at the end
    EXPECT_EQ(idx.size(), 18u);
}

TEST(LineRendererTest, LocalSpaceFollowsTheObjectAndBadIndexIsRefused) {
    Engine engine;
    GameObject* g = engine.CreateObject("Line");
    g->transform().SetPosition({5, 0, 0});
    auto* line = g->AddComponent<LineRenderer>();
    // Position 0 is not set afterwards and stays at the origin, which the check for x = 5 relies
    // on.
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 0, 0});
    LogCapture log;
    // With two positions, index 7 is refused with a message, and the geometry below still has just
    // two points.
    line->SetPosition(7, {0, 0, 0});
    EXPECT_TRUE(log.Contains("out of range"));
    std::vector<RibbonPoint> s;
    std::vector<DynamicVertex> v;
    std::vector<uint32_t> idx;
    line->useWorldSpace = false;
    line->AppendGeometry({0, 0, -10}, s, v, idx);
    ASSERT_EQ(v.size(), 4u);
    // The middle of each vertex pair lies on the line itself. Local x of 0 and 1 plus the object's
    // 5 gives 5 and 6.
    EXPECT_NEAR((v[0].position.x + v[1].position.x) / 2, 5.0f, 1e-4f);
    EXPECT_NEAR((v[2].position.x + v[3].position.x) / 2, 6.0f, 1e-4f);
}

class ParticleTest : public ::testing::Test {
protected:
    // Built like authored content: the fields are set before the creation and enable hooks run.
    ParticleSystem* Make(bool playOnAwake = false, std::function<void(ParticleSystem&)> configure = {}) {
        engine.BeginBuild();
        GameObject* g = engine.CreateObject("Fx");
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        // Equal limits take the randomness out of the lifetime, so the tests can tell exactly when
        // a particle dies.
        ps->startLifetimeMin = ps->startLifetimeMax = 1.0f;
        // The default configure is empty, and calling an empty std::function throws.
        if (configure) configure(*ps);
        engine.EndBuild();
        return ps;
    }
    Engine engine;
};

TEST_F(ParticleTest, BurstsFireOnTimeAndParticlesDieAtTheirLifetime) {
    ParticleSystem* ps = Make();
    ps->duration = 2.0f;
    ps->bursts = {{0.5f, 7}, {0.0f, 3}};  // out of order on purpose
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 3u);  // the burst at 0 fires at once
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->ParticleCount(), 3u);
    // The clock goes from 0.4 to 0.6 s and passes the burst at 0.5, so 7 join the 3. Bursts go by
    // their time, not by their place in the list.
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->ParticleCount(), 10u);
    ps->Simulate(0.45f);  // the first three are 1.05 s old
    EXPECT_EQ(ps->ParticleCount(), 7u);
    // This takes the clock to 3.05 s, past the 2 s duration and past the life of the second burst,
    // so the system is neither playing nor alive.
    ps->Simulate(2.0f);
    EXPECT_EQ(ps->ParticleCount(), 0u);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, RateOverTimeLoopingAndCap) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 30.0f;
    ps->looping = true;
    ps->duration = 0.5f;
    ps->maxParticles = 20;
    ps->Play();
    // 30 a second for 0.1 s makes 3.
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->ParticleCount(), 3u);
    // With a lifetime of 1 s, this rate would keep about 30 particles alive, so the cap of 20 is
    // what holds the count. The run also goes past the 0.5 s duration twice.
    for (int i = 0; i < 60; ++i) ps->Simulate(kDt);
    EXPECT_EQ(ps->ParticleCount(), 20u);  // capped
    EXPECT_TRUE(ps->IsPlaying());         // looping keeps going past the duration
    // Passing true also removes the living particles; otherwise they would have to run out their
    // lifetimes.
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST_F(ParticleTest, SizeAndColourOverLifeAndGravity) {
    ParticleSystem* ps = Make();
    ps->startSizeMin = ps->startSizeMax = 2.0f;
    // Without a start speed, gravity is what moves the particle.
    ps->startSpeedMin = ps->startSpeedMax = 0.0f;
    ps->sizeOverLifetimeStart = 1.0f;
    ps->sizeOverLifetimeEnd = 0.0f;
    ps->startColor = Color(1, 0, 0, 1);
    ps->colorOverLifetimeStart = Color(1, 1, 1, 1);
    ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
    ps->gravityModifier = 1.0f;
    ps->Emit(1);
    // Half of the 1 s lifetime has gone, so both curves are at their midpoint: size 2 x 0.5 = 1
    // and alpha 1 x 0.5 = 0.5. Red stays at 1 because both ends of the colour curve have it.
    ps->Simulate(0.5f);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(ps->CurrentSize(p), 1.0f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->CurrentColor(p).r, 1.0f, 1e-4f);
    EXPECT_LT(p.position.y, -1.0f);  // fell under gravity
    std::vector<DynamicVertex> v;
    std::vector<uint32_t> idx;
    // The two vectors are the view's right and up, along which the quad is spread. Its width along
    // x is the current size, 1, not the start size of 2.
    ps->AppendGeometry({1, 0, 0}, {0, 1, 0}, v, idx);
    EXPECT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 1.0f, 1e-4f);
}

TEST_F(ParticleTest, PausedGameFreezesScaledParticlesAndStopActionDestroys) {
    // These fields go through configure because play on awake happens inside Make, when the build
    // ends. Set afterwards, the burst would be too late for the first check.
    ParticleSystem* ps = Make(true, [](ParticleSystem& p) {
        p.bursts = {{0.0f, 4}};
        p.stopAction = ParticleStopAction::Destroy;
        p.duration = 0.2f;
    });
    EXPECT_EQ(ps->ParticleCount(), 4u);  // played on awake
    engine.Step(kDt);
    engine.time().SetTimeScale(0.0f);
    // 120 steps are 2 s of real time, twice the lifetime, so the particles would be gone if they
    // did not follow the scaled clock.
    for (int i = 0; i < 120; ++i) engine.Step(kDt);
    EXPECT_EQ(ps->ParticleCount(), 4u);
    engine.time().SetTimeScale(1.0f);
    Ref<GameObject> fx(&ps->gameObject());
    // 90 steps are 1.5 s of running time, enough for the 0.2 s duration and the 1 s lifetime to
    // end.
    for (int i = 0; i < 90; ++i) engine.Step(kDt);
    EXPECT_FALSE(fx);  // stopped, empty, destroyed
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    a->Emit(5);
    b->Emit(5);
    // Simulating before comparing brings the start velocities into the check as well as the start
    // positions. The positions must match exactly, with no tolerance.
    a->Simulate(0.3f);
    b->Simulate(0.3f);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(a->Particles()[i].position, b->Particles()[i].position);
}

}  // namespace
