#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The camera looks along +z from ten units behind the origin. With a view of 540 by 960 pixels,
// the origin falls on pixel (270, 480) at depth 10, which gives the tests their reference numbers.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.AddSystem<RenderWorld>();
        GameObject* g = engine.CreateObject("Cam");
        g->transform().SetPosition({0, 0, -10});
        camera = g->AddComponent<Camera>();
        camera->SetPixelSize({540, 960});
    }
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    Vector3 right = camera->WorldToScreenPoint({1, 2, 0});
    EXPECT_GT(right.x, 270.0f);  // +x is to the right
    EXPECT_GT(right.y, 480.0f);  // +y is up
    // Two of the samples lie off the z = 0 plane, so the depth in the screen point's z has to
    // survive the trip as well. They all stay in front of the camera at z = -10.
    const Vector3 samples[] = {{1, 2, 0}, {-3, 1.5f, 4}, {0.5f, -4, -2}};
    for (const Vector3& w : samples) {
        Vector3 s = camera->WorldToScreenPoint(w);
        Vector3 back = camera->ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::length(back - w), 0.0f, 1e-3f) << w.x << "," << w.y << "," << w.z;
    }
}

// A phone taller than the course was made for sees the course's full width with more above and
// below, where it used to lose both sides; wider screens keep the authored height.
TEST_F(CameraTest, ANarrowScreenKeepsTheWidthOfMinAspect) {
    camera->minAspect = 0.5625f;
    const Vector3 edge{3.0f, 0.0f, 0.0f};
    const float fraction = camera->WorldToScreenPoint(edge).x / 540.0f;  // 9:16: the aspect itself
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 60.0f);
    for (float height : {1170.0f, 1260.0f}) {
        camera->SetPixelSize({540, height});
        EXPECT_GT(camera->VerticalFieldOfView(), 60.0f);
        EXPECT_NEAR(camera->WorldToScreenPoint(edge).x / 540.0f, fraction, 1e-4f) << height;
        Vector3 hit;
        ASSERT_TRUE(camera->ScreenPointToPlane({540.0f * fraction, height * 0.5f}, 0.0f, hit));
        EXPECT_NEAR(hit.x, 3.0f, 1e-3f) << "rays follow what is drawn";
    }
    camera->SetPixelSize({1080, 1080});
    EXPECT_FLOAT_EQ(camera->VerticalFieldOfView(), 60.0f) << "a wider screen keeps the height";
    camera->orthographic = true;
    camera->SetPixelSize({540, 1170});
    EXPECT_NEAR(camera->WorldToScreenPoint({0.0f, 0.0f, 0.0f}).x, 270.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->OrthographicHalfHeight(), 5.0f * 0.5625f / (540.0f / 1170.0f));
}

TEST_F(CameraTest, RayThroughScreenMeetsThePlayPlane) {
    Vector3 world{1.5f, -2.0f, 0.0f};
    Vector3 s = camera->WorldToScreenPoint(world);
    Vector3 hit;
    ASSERT_TRUE(camera->ScreenPointToPlane({s.x, s.y}, 0.0f, hit));
    EXPECT_NEAR(glm::length(hit - world), 0.0f, 1e-3f);
    // A plane behind the camera is missed.
    EXPECT_FALSE(camera->ScreenPointToPlane({s.x, s.y}, -20.0f, hit));
}

TEST_F(CameraTest, ScreenSizeFollowsTouchInputSoRaysMatchFingers) {
    auto& input = engine.AddSystem<TouchInput>();
    input.SetScreenSize({1080, 1920});
    // The camera takes over the input's screen size during the step; until then it still has the
    // 540 by 960 from SetUp.
    engine.Step(kDt);
    EXPECT_EQ(camera->PixelSize(), Vector2(1080, 1920));
    // The finger's ray and the camera's ray through the same pixel agree.
    Vector2 finger(800, 300);
    Ray a = camera->ScreenPointToRay(finger);
    Ray b = input.ScreenPointToRay(finger, camera->ViewMatrix(), camera->ProjectionMatrix());
    EXPECT_NEAR(glm::length(a.direction - b.direction), 0.0f, 1e-4f);
    // The two rays may start at different places along the same line, so the origins are not
    // compared directly. The cross product is zero when the offset between them runs along the
    // ray.
    EXPECT_NEAR(glm::length(glm::cross(a.origin - b.origin, a.direction)), 0.0f, 1e-3f);  // same line
}

TEST_F(CameraTest, OrthographicShowsOrthographicSizeHalfHeight) {
    camera->orthographic = true;
    camera->orthographicSize = 4.0f;
    // Half the view height is 4 units and 480 pixels, so y = 4 lands at 480 + 480 = 960, the top
    // edge.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 4, 0}).y, 960.0f, 1e-2f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 4, 30}).y, 960.0f, 1e-2f);  // depth does not matter
}

TEST_F(CameraTest, MainCameraPrefersTheTagThenLowestDepth) {
    auto* other = engine.CreateObject("Other")->AddComponent<Camera>();
    // Neither camera is tagged yet, so depth decides, and -1 puts this one below the fixture's
    // camera.
    other->depth = -1;
    EXPECT_EQ(Camera::Main(engine), other);
    camera->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(engine), camera);
    // A disabled camera drops out even though it holds the tag, so the choice falls back to the
    // other one.
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), other);
}

TEST_F(CameraTest, CameraFollowsTheLiveRigAndItsMoves) {
    GameObject* rigObj = engine.CreateObject("Rig");
    rigObj->transform().SetPosition({0, 5, -12});
    auto* rig = rigObj->AddComponent<CameraRig>();
    rig->fieldOfView = 40.0f;
    engine.Step(kDt);
    // With no blend time set, the first live rig is taken over in a single step, and its field of
    // view comes along with its position.
    EXPECT_EQ(camera->transform().Position(), Vector3(0, 5, -12));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_TRUE(rig->IsLive());
    // Moving the rig (as a tween would) moves the view on the same frame.
    rigObj->transform().SetPosition({0, -3, -12});
    engine.Step(kDt);
    EXPECT_EQ(camera->transform().Position(), Vector3(0, -3, -12));

    // A higher priority rig takes over; with a blend the camera travels there over the blend time.
    camera->rigBlendSeconds = 0.5f;
    GameObject* closeObj = engine.CreateObject("Close");
    closeObj->transform().SetPosition({0, -3, -6});
    auto* close = closeObj->AddComponent<CameraRig>();
    close->priority = 20;
    // This step starts the blend. With the 15 steps that follow it makes 16 / 60, about 0.27 s of
    // the 0.5 s, so the camera has to be strictly between z = -12 and z = -6.
    engine.Step(kDt);
    EXPECT_FALSE(rig->IsLive());
    for (int i = 0; i < 15; ++i) engine.Step(kDt);
    float midZ = camera->transform().Position().z;
    EXPECT_GT(midZ, -12.0f);
    EXPECT_LT(midZ, -6.0f);
    // Now 46 steps have run, about 0.77 s, so the blend is over and the camera rests on the rig.
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    EXPECT_NEAR(camera->transform().Position().z, -6.0f, 1e-4f);
    // Disabling it hands back to the first rig.
    close->SetEnabled(false);
    // The way back is blended too. 40 steps are about 0.67 s, longer than the 0.5 s blend.
    for (int i = 0; i < 40; ++i) engine.Step(kDt);
    EXPECT_NEAR(camera->transform().Position().z, -12.0f, 1e-4f);
}

TEST_F(CameraTest, StillRigLeavesCameraShakesAlone) {
    GameObject* rigObj = engine.CreateObject("Rig");
    rigObj->transform().SetPosition({0, 0, -10});
    rigObj->AddComponent<CameraRig>();
    // The first step makes the rig live and puts the camera on it. Without it the later offset
    // would be overwritten when the camera first takes the rig's pose.
    engine.Step(kDt);
    // A shake moves the camera itself; the rig standing still does not pull it back.
    camera->transform().SetPosition({0.2f, -0.1f, -10});
    engine.Step(kDt);
    EXPECT_EQ(camera->transform().Position(), Vector3(0.2f, -0.1f, -10));
    // Moving the rig (the glide between chunks) takes the camera along again.
    rigObj->transform().SetPosition({0, -4, -10});
    engine.Step(kDt);
    EXPECT_EQ(camera->transform().Position(), Vector3(0, -4, -10));
}

TEST_F(CameraTest, RigBlendRunsOnRealTimeWhilePaused) {
    auto* a = engine.CreateObject("A")->AddComponent<CameraRig>();
    a->transform().SetPosition({0, 0, -10});
    engine.Step(kDt);
    camera->rigBlendSeconds = 0.25f;
    engine.time().SetTimeScale(0.0f);
    auto* b = engine.CreateObject("B")->AddComponent<CameraRig>();
    b->transform().SetPosition({0, 10, -10});
    b->priority = 11;
    // 30 steps are 0.5 s of real time, twice the blend time. At time scale 0 a blend on scaled
    // time would never leave y = 0.
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    EXPECT_NEAR(camera->transform().Position().y, 10.0f, 1e-4f);
}

}  // namespace
