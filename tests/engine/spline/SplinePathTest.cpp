/*
 * Checks a path from its control points down to the physics surface made from it. Data flows one
 * way: points become samples, samples become a tube or bar mesh, and the mesh becomes a collider.
 * Each stage can lag behind the one before it: a changed point leaves the path dirty until a
 * query, an explicit rebuild or the end of the frame, while the collider moves only when its own
 * refresh is called. The fixture gives each test a fresh engine, physics world and path objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/SplineMesh.h"
#include "engine/spline/SplinePath.h"
#include "support/LogSettingsGuard.h"

namespace {

using namespace engine;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct SplineTest : ::testing::Test {
    Engine engine;
    // Initialised from `engine`, so it has to be declared after it: members are constructed in
    // declaration order.
    PhysicsWorld& world = engine.AddSystem<PhysicsWorld>();

    // Sets the type before the points, and leaves every field of a point but its position at its
    // default. The tube test relies on that default size being 1.
    SplinePath* Path(SplineType type, std::vector<Vector3> positions) {
        GameObject* g = engine.CreateObject("Path");
        auto* path = g->AddComponent<SplinePath>();
        path->splineType = type;
        std::vector<SplinePoint> pts;
        for (auto& p : positions) pts.push_back(SplinePoint{p});
        path->SetPoints(pts);
        return path;
    }
};

TEST_F(SplineTest, EvaluatesByFractionOfLengthInLocalAndWorldSpace) {
    // Two segments of length 2 give a total of 4. A fraction of 0.25 is 1 unit along, at (1, 0,
    // 0); 0.75 is 3 units, so 1 unit up the second segment, at (2, 1, 0).
    SplinePath* path = Path(SplineType::Linear, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    EXPECT_NEAR(path->Length(SplineSpace::Local), 4.0f, 1e-5f);
    ExpectNear(path->EvaluatePosition(0.25, SplineSpace::Local), {1, 0, 0});
    ExpectNear(path->EvaluatePosition(0.75, SplineSpace::Local), {2, 1, 0});
    // Fractions outside 0 to 1 are clamped to the ends of the path.
    ExpectNear(path->EvaluatePosition(-1.0, SplineSpace::Local), {0, 0, 0});
    ExpectNear(path->EvaluatePosition(2.0, SplineSpace::Local), {2, 2, 0});
    ExpectNear(path->EvaluateDirection(0.75, SplineSpace::Local), {0, 1, 0});

    // Moved and scaled: world answers follow the transform, local ones do not.
    path->transform().SetPosition({10, 0, 0});
    path->transform().SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path->Length(), 8.0f, 1e-4f);
    // The local answer (1, 0, 0) is doubled and moved by 10, giving 12. Point 2 goes the same way
    // from (2, 2, 0) to (14, 4, 0).
    ExpectNear(path->EvaluatePosition(0.25), {12, 0, 0});
    ExpectNear(path->GetPointPosition(2), {14, 4, 0});
    ExpectNear(path->GetPointPosition(2, SplineSpace::Local), {2, 2, 0});

    // Setting a point in world space stores it in local space.
    path->SetPointPosition(1, {14, 0, 0});
    // (14 - 10) / 2 = 2 undoes the move and then the scale.
    ExpectNear(path->GetPointPosition(1, SplineSpace::Local), {2, 0, 0});
    path->SetPointPosition(1, {0, 4, 0}, SplineSpace::Local);
    EXPECT_TRUE(path->IsDirty());
    // The segments are now (0, 0) to (0, 4), which is 4 long, and (0, 4) to (2, 2), which is the
    // square root of 8. Asking for the length is enough to rebuild a dirty path.
    float length = path->Length(SplineSpace::Local);
    EXPECT_NEAR(length, 4.0f + std::sqrt(8.0f), 1e-4f) << "rebuilt on demand";
    ExpectNear(path->EvaluatePosition(4.0 / length, SplineSpace::Local), {0, 4, 0}, 1e-3f);
}

TEST_F(SplineTest, CurveTypesPassWhereTheyShould) {
    // Catmull-Rom runs through every control point.
    SplinePath* cr = Path(SplineType::CatmullRom, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
    const auto& s = cr->Samples();
    const int per = cr->samplesPerSegment;
    // Three segments share their end samples, hence the single extra one, and sample i * per lies
    // on control point i.
    ASSERT_EQ(s.size(), static_cast<size_t>(3 * per + 1));
    for (int i = 0; i < 4; ++i) ExpectNear(s[i * per].position, cr->points[i].position);
    ExpectNear(cr->EvaluatePosition(1.0), {3, 1, 0});
    EXPECT_GT(cr->Length(), 3.0f * std::sqrt(2.0f)) << "curves are longer than the chords";

    // Cubic Bézier shaped by the handles: both up by 1 puts the middle at 0.75.
    SplinePath* bz = Path(SplineType::Bezier, {{0, 0, 0}, {2, 0, 0}});
    // Handles are offsets from their own point, so the control polygon is (0, 0), (0, 1), (2, 1),
    // (2, 0). At the middle y = 3/8 + 3/8 = 0.75. Fields written directly do not mark the path, so
    // MarkDirty has to follow.
    bz->points[0].tangentOut = {0, 1, 0};
    bz->points[1].tangentIn = {0, 1, 0};
    bz->MarkDirty();
    ExpectNear(bz->EvaluatePosition(0.5, SplineSpace::Local), {1, 0.75f, 0}, 2e-3f);

    // Sizes and normals blend between points; closed paths come back to the start.
    SplinePath* lin = Path(SplineType::Linear, {{0, 0, 0}, {4, 0, 0}});
    lin->SetPointSize(0, 1.0f);
    lin->SetPointSize(1, 3.0f);
    EXPECT_NEAR(lin->EvaluateSize(0.5), 2.0f, 1e-4f);
    ExpectNear(lin->EvaluateNormal(0.5), {0, 0, -1});
    SplinePath* loop = Path(SplineType::Linear, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    // Closing adds a fourth side from (0, 1) back to the start, so the length is 4 and not 3.
    loop->closed = true;
    loop->MarkDirty();
    EXPECT_NEAR(loop->Length(), 4.0f, 1e-4f);
    ExpectNear(loop->EvaluatePosition(1.0), {0, 0, 0});
}

TEST_F(SplineTest, BadIndicesAreReported) {
    LogCapture log;
    testing_support::LogSettingsGuard logSettings;
    Log::SetConsoleEnabled(false);
    SplinePath* path = Path(SplineType::Linear, {{0, 0, 0}, {1, 0, 0}});
    ExpectNear(path->GetPointPosition(5), {0, 0, 0});
    path->SetPointSize(-1, 2.0f);
    // One message for the bad read, which answered zero, and one for the bad write. The capture
    // still receives them with the console switched off.
    EXPECT_EQ(log.Count("SplinePath on 'Path'"), 2);
    EXPECT_TRUE(log.Contains("point 5, but it has 2 points"));
    SplinePath* empty = Path(SplineType::CatmullRom, {});
    ExpectNear(empty->EvaluatePosition(0.5), {0, 0, 0});
    EXPECT_EQ(empty->Length(), 0.0f);
}

TEST_F(SplineTest, TubeFollowsThePathWithThicknessBySize) {
    SplinePath* path = Path(SplineType::Linear, {{0, 0, 0}, {0, 4, 0}});
    path->SetPointSize(1, 3.0f);
    auto* tube = path->gameObject().AddComponent<SplineMesh>();
    tube->radius = 0.1f;
    tube->sides = 6;
    tube->Rebuild();
    const Mesh& m = *tube->SharedMesh();
    // Six sides take seven vertices a ring, and the exact count below leaves no room for end caps.
    const size_t ring = 7;
    ASSERT_EQ(m.vertices.size(), (path->Samples().size()) * ring);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vector3& v = m.vertices[i];
        // Size runs from 1 to 3 over a height of 4: at y = 2 it is 2, so the radius there is 0.2.
        float size = 1.0f + 2.0f * (v.y / 4.0f);
        EXPECT_NEAR(std::hypot(v.x, v.z), 0.1f * size, 1e-4f);
        // Normals face away from the axis.
        EXPECT_GT(glm::dot(m.normals[i], Vector3(v.x, 0, v.z)), 0.0f);
    }

    // The mesh regenerates when the path is rebuilt: at once, or at the end of the frame.
    uint64_t version = m.Version();
    path->SetPointPosition(1, {0, 8, 0}, SplineSpace::Local);
    // Regeneration refills the same Mesh object, which is why the reference `m` sees the new
    // version and bounds.
    path->RebuildImmediate();
    EXPECT_GT(m.Version(), version);
    Vector3 lo, hi;
    m.Bounds(lo, hi);
    EXPECT_NEAR(hi.y, 8.0f, 1e-4f);
    path->SetPointPosition(1, {0, 2, 0}, SplineSpace::Local);
    // Nothing queries the path after the change, so the step itself has to bring path and mesh up
    // to date.
    engine.Step(0.02f);
    m.Bounds(lo, hi);
    EXPECT_NEAR(hi.y, 2.0f, 1e-4f);
    EXPECT_FALSE(path->IsDirty());
}

TEST_F(SplineTest, BarColliderRefreshMovesTheSurfaceBallsRestOn) {
    // A goal-like sagging bar: three points, the middle one is lowered as it fills.
    SplinePath* path = Path(SplineType::CatmullRom, {{-2, 0, 0}, {0, 0, 0}, {2, 0, 0}});
    GameObject& g = path->gameObject();
    g.AddComponent<MeshCollider>();
    auto* bar = g.AddComponent<SplineMesh>();
    bar->shape = SplineMeshShape::Bar;
    bar->radius = 0.1f;
    bar->depth = 1.0f;
    bar->RefreshCollider();
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f) << "the bar's top is half its thickness above the path";
    EXPECT_EQ(hit.gameObject(), &g);

    GameObject* ball = engine.CreateObject("Ball");
    ball->transform().SetPosition({0, 1, 0});
    // Keeps the ball from drifting off the bar along its depth.
    ball->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionZ);
    // Puts the ball outside the layer 0 mask used by the later rays, which would otherwise hit it
    // before the bar.
    ball->SetLayer(1);
    ball->AddComponent<SphereCollider>()->radius = 0.15f;
    ball->GetComponent<SphereCollider>()->Refresh();
    // One second is enough to fall and settle at the bar's top plus the ball's radius, 0.1 + 0.15
    // = 0.25.
    for (int i = 0; i < 50; ++i) engine.Step(0.02f);
    EXPECT_NEAR(ball->transform().Position().y, 0.25f, 0.02f);

    path->SetPointPosition(1, {0, -1, 0}, SplineSpace::Local);
    path->RebuildImmediate();
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 100, LayerMask::Of({0})));
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f) << "the collider waits for its refresh";
    // Only now does the physics surface take the lowered mesh: the middle is at -1, so its top is
    // at -0.9.
    bar->RefreshCollider();
    ASSERT_TRUE(world.Raycast({0, 5, 0}, {0, -1, 0}, hit, 100, LayerMask::Of({0})));
    EXPECT_NEAR(hit.point.y, -0.9f, 1e-2f);
    // The ball was resting on the old surface, so it must also start moving again once the
    // collider drops.
    for (int i = 0; i < 100; ++i) engine.Step(0.02f);
    EXPECT_LT(ball->transform().Position().y, -0.6f) << "the ball settled into the sag";
}

}  // namespace
