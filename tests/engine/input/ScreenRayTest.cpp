/*
 * Shows that a ray built from a screen pixel and a camera's matrices meets a world plane at the
 * point which that pixel displays. The main test goes round a loop: a pixel becomes a ray, the ray
 * is cut with the plane z = 0, and the hit is projected back and compared with the pixel. The same
 * is then asked of fingers, whose positions are known only after the engine has stepped, through
 * plain matrices and through a Camera component. Screens without size, matrices without an inverse
 * and rays that miss are covered too.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/input/internal/ScreenRay.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Projects a world point to screen pixels the way the GPU would.
Vector2 Project(const Vector3& world, const Matrix4& view, const Matrix4& proj, const Vector2& screen) {
    Vector4 clip = proj * view * Vector4(world, 1.0f);
    Vector3 ndc = Vector3(clip) / clip.w;
    // Maps -1..1 to 0..screen size without flipping y, so pixel y grows upward: ndc (0, 0) becomes
    // (270, 480) on a 540 by 960 screen.
    return {(ndc.x + 1.0f) * 0.5f * screen.x, (ndc.y + 1.0f) * 0.5f * screen.y};
}

struct CameraCase {
    const char* name;
    Matrix4 view;
    Matrix4 proj;
};

TEST(ScreenRayTest, RayThroughAPixelMeetsThePlaneWhereThatPixelShowsIt) {
    const Vector2 screen(540, 960);
    const Vector3 eye(0, 2, -20);
    const std::vector<CameraCase> cameras = {
        {"perspective", glm::lookAtLH(eye, Vector3(0, 2, 0), Vector3(0, 1, 0)),
         glm::perspectiveLH_NO(glm::radians(60.0f), screen.x / screen.y, 0.3f, 100.0f)},
        {"tilted perspective", glm::lookAtLH(Vector3(3, 8, -15), Vector3(0, 0, 0), Vector3(0, 1, 0)),
         glm::perspectiveLH_NO(glm::radians(40.0f), screen.x / screen.y, 0.3f, 100.0f)},
        {"orthographic", glm::lookAtLH(eye, Vector3(0, 2, 0), Vector3(0, 1, 0)),
         glm::orthoLH_NO(-5.0f, 5.0f, -9.0f, 9.0f, 0.3f, 100.0f)},
    };
    for (const CameraCase& c : cameras) {
        // The centre, two opposite corners and one uneven point: a flipped sign can hide at the
        // centre but not at the others.
        for (Vector2 pixel : {Vector2(270, 480), Vector2(0, 0), Vector2(540, 960), Vector2(100, 700)}) {
            Ray ray = ScreenPointToRay(pixel, screen, c.view, c.proj);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f) << c.name;
            Vector3 hit;
            ASSERT_TRUE(IntersectPlane(ray, Vector3(0), Vector3(0, 0, 1), hit)) << c.name;
            EXPECT_NEAR(hit.z, 0.0f, 1e-4f);
            Vector2 back = Project(hit, c.view, c.proj, screen);
            EXPECT_NEAR(back.x, pixel.x, 0.05f) << c.name;
            EXPECT_NEAR(back.y, pixel.y, 0.05f) << c.name;
        }
    }
    // The centre of a straight camera looks straight ahead, from the near plane.
    Ray centre = ScreenPointToRay({270, 480}, screen, cameras[0].view, cameras[0].proj);
    EXPECT_NEAR(centre.direction.z, 1.0f, 1e-5f);
    // The eye stands at z = -20 and the near distance is 0.3, so the ray starts at -19.7.
    EXPECT_NEAR(centre.origin.z, -20.0f + 0.3f, 1e-3f);
    // Orthographic rays are parallel and start at different points.
    Ray a = ScreenPointToRay({0, 0}, screen, cameras[2].view, cameras[2].proj);
    Ray b = ScreenPointToRay({540, 960}, screen, cameras[2].view, cameras[2].proj);
    EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-6f);
    // The view is 10 units wide, from -5 to 5, and the two pixels lie on its left and right edges.
    EXPECT_NEAR(b.origin.x - a.origin.x, 10.0f, 1e-3f)
        << "screen right is world +x for a camera looking along +z";
}

TEST(ScreenRayTest, DegenerateInputGivesADefaultRayAndPlaneMissesAreReported) {
    // A screen without size would mean a division by zero, and the all-zero view below has no
    // inverse; neither can give a real ray.
    Ray r = ScreenPointToRay({1, 1}, {0, 0}, Matrix4(1.0f), Matrix4(1.0f));
    EXPECT_EQ(r.direction, Vector3(0, 0, 1));
    r = ScreenPointToRay({1, 1}, {100, 100}, Matrix4(0.0f), Matrix4(1.0f));
    EXPECT_EQ(r.origin, Vector3(0));
    // An odd starting value, so the last check can tell that a miss leaves the output untouched.
    Vector3 hit(7);
    Ray parallel{{0, 0, -1}, {1, 0, 0}};
    EXPECT_FALSE(IntersectPlane(parallel, Vector3(0), Vector3(0, 0, 1), hit));
    // The plane lies behind this ray's start, and only hits forward along the direction count.
    Ray away{{0, 0, -1}, {0, 0, -1}};
    EXPECT_FALSE(IntersectPlane(away, Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit, Vector3(7));
}

TEST(ScreenRayTest, FingerRayUsesTheInputsScreenSize) {
    Engine engine;
    TouchInput& input = engine.AddSystem<TouchInput>();
    input.SetScreenSize({540, 960});
    // x = 540 is the right edge and y = 480 the middle; the 10 unit wide view below puts that
    // pixel at world (5, 0).
    input.InjectFingerDown(1, {540, 480});
    engine.Step(1.0f / 60.0f);
    const Matrix4 view = glm::lookAtLH(Vector3(0, 0, -10), Vector3(0), Vector3(0, 1, 0));
    const Matrix4 proj = glm::orthoLH_NO(-5.0f, 5.0f, -9.0f, 9.0f, 0.1f, 50.0f);
    Ray ray = input.GetFinger(1)->GetRay(view, proj);
    Vector3 hit;
    ASSERT_TRUE(IntersectPlane(ray, Vector3(0), Vector3(0, 0, 1), hit));
    EXPECT_NEAR(hit.x, 5.0f, 1e-4f) << "the right edge of the screen";
    EXPECT_NEAR(hit.y, 0.0f, 1e-4f);
}

TEST(ScreenRayTest, FingerRayThroughACameraMeetsThePlayPlaneUnderTheFinger) {
    Engine engine;
    TouchInput& input = engine.AddSystem<TouchInput>();
    input.SetScreenSize({540, 960});
    GameObject* eye = engine.CreateObject("Camera");
    eye->transform().SetPosition({1, 2, -10});
    auto* camera = eye->AddComponent<Camera>();
    // The camera has a pixel size of its own; it must match the input's screen size, or one pixel
    // would mean two different directions.
    camera->SetPixelSize({540, 960});
    input.InjectFingerDown(1, {270, 480});
    input.InjectFingerDown(2, {400, 100});
    engine.Step(1.0f / 60.0f);

    Vector3 hit;
    ASSERT_TRUE(IntersectPlane(camera->ScreenPointToRay(input.GetFinger(1)->ScreenPosition()), Vector3(0),
                               Vector3(0, 0, 1), hit));
    // The middle pixel looks straight ahead, so the hit shares x and y with the camera at (1, 2,
    // -10).
    EXPECT_NEAR(hit.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.y, 2.0f, 1e-4f);
    // Off-centre, the camera's ray and the matrix form agree, and the plane point shows under the finger.
    Finger* f = input.GetFinger(2);
    Ray a = camera->ScreenPointToRay(f->ScreenPosition());
    Ray b = f->GetRay(camera->ViewMatrix(), camera->ProjectionMatrix());
    EXPECT_NEAR(glm::length(a.origin - b.origin), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-6f);
    ASSERT_TRUE(IntersectPlane(a, Vector3(0), Vector3(0, 0, 1), hit));
    Vector3 back = camera->WorldToScreenPoint(hit);
    EXPECT_NEAR(back.x, 400.0f, 0.05f);
    EXPECT_NEAR(back.y, 100.0f, 0.05f);
}

}  // namespace
