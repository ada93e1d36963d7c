// Draws small scenes offscreen and checks what lands on the pixels.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Engine.h"
#include "engine/fx/OutlineHighlight.h"
#include "engine/geometry/ProceduralMeshes.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "support/RequireDevice.h"

using namespace engine;
using testing_render::Frame;
using testing_render::Near;

namespace {

class GLRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = testing_render::SharedRenderer(&error);
        BS_REQUIRE_DEVICE(renderer, "no GL: " << error);
        engine.AddSystem<RenderWorld>();
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color(0, 0, 0, 1);
        camera->fieldOfView = 60.0f;
    }

    MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat,
                          Vector3 pos) {
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(pos);
        auto* mr = g->AddComponent<MeshRenderer>();
        mr->mesh = std::move(mesh);
        mr->SetSharedMaterial(std::move(mat));
        return mr;
    }

    Frame Draw(const char* pngName = nullptr) {
        renderer->Render(engine);
        Frame f;
        f.width = renderer->Width();
        f.height = renderer->Height();
        renderer->Read(f.rgba);
        if (pngName) {
            std::string path = std::string(BALLSTREAM_BINARY_DIR) + "/" + pngName;
            GLRenderer::WritePng(path, f.width, f.height, f.rgba);
        }
        return f;
    }

    OffscreenRenderer* renderer = nullptr;
    Engine engine;
    Camera* camera = nullptr;
};

TEST_F(GLRendererTest, GradientBackgroundLitSphereAndSharedMaterial) {
    auto bg = std::make_shared<Material>(Shader::Gradient, "Background");
    bg->SetColor("_Color1", Color(0, 0, 1));  // top
    bg->SetColor("_Color2", Color(0, 1, 0));  // bottom
    AddMesh("Background", MakeQuad({40, 40}), bg, {0, 0, 20});

    auto ball = std::make_shared<Material>(Shader::Unlit, "Ball");
    ball->SetColor("_BaseColor", Color(1, 0, 0));
    AddMesh("Left", MakeSphere(1.0f), ball, {-2, 0, 0});
    AddMesh("Right", MakeSphere(1.0f), ball, {2, 0, 0});
    engine.Step(1.0f / 60.0f);

    Frame f = Draw("render_gradient_spheres.png");
    // Background: the top is mostly _Color1, the bottom mostly _Color2.
    Color top = f.At(270, 5), bottom = f.At(270, 954);
    EXPECT_GT(top.b, 0.6f) << testing_render::Describe(top);
    EXPECT_GT(bottom.g, 0.6f) << testing_render::Describe(bottom);
    // The spheres sit left and right of the centre at mid height; x = +-2 at distance 10.
    Vector3 left = camera->WorldToScreenPoint({-2, 0, 0});
    Vector3 right = camera->WorldToScreenPoint({2, 0, 0});
    EXPECT_LT(left.x, right.x);
    EXPECT_TRUE(Near(f.At(int(left.x), 960 - int(left.y)), Color(1, 0, 0)));
    EXPECT_TRUE(Near(f.At(int(right.x), 960 - int(right.y)), Color(1, 0, 0)));

    // One property change on the shared material recolours both.
    ball->SetColor("_BaseColor", Color(1, 1, 0));
    f = Draw();
    EXPECT_TRUE(Near(f.At(int(left.x), 960 - int(left.y)), Color(1, 1, 0)));
    EXPECT_TRUE(Near(f.At(int(right.x), 960 - int(right.y)), Color(1, 1, 0)));
}

TEST_F(GLRendererTest, OwnMaterialInstanceChangesOnlyItsRenderer) {
    auto shared = std::make_shared<Material>(Shader::Unlit);
    shared->SetColor("_BaseColor", Color(1, 1, 1));
    MeshRenderer* a = AddMesh("A", MakeBox(Vector3(2.0f)), shared, {-2, 0, 0});
    AddMesh("B", MakeBox(Vector3(2.0f)), shared, {2, 0, 0});
    a->GetMaterial().SetColor("_BaseColor", Color(0, 0, 1));
    Frame f = Draw();
    Vector3 pa = camera->WorldToScreenPoint({-2, 0, 0}), pb = camera->WorldToScreenPoint({2, 0, 0});
    EXPECT_TRUE(Near(f.At(int(pa.x), 960 - int(pa.y)), Color(0, 0, 1)));
    EXPECT_TRUE(Near(f.At(int(pb.x), 960 - int(pb.y)), Color(1, 1, 1)));
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color(1, 1, 1));
}

TEST_F(GLRendererTest, LitSurfaceIsDarkerAwayFromTheLight) {
    auto mat = std::make_shared<Material>(Shader::Lit);
    mat->SetColor("_BaseColor", Color(1, 1, 1));
    AddMesh("Ball", MakeSphere(3.0f, 48, 32), mat, {0, 0, 0});
    engine.GetOrAddSystem<RenderWorld>().lightDirection = {1, 0,
                                                           0};  // light travels to +x: the left side is lit
    Frame f = Draw("render_lit_sphere.png");
    Vector3 c = camera->WorldToScreenPoint({0, 0, 0});
    Vector3 l = camera->WorldToScreenPoint({-2.5f, 0, 0}), r = camera->WorldToScreenPoint({2.5f, 0, 0});
    Color lit = f.At(int(l.x), 960 - int(c.y)), shade = f.At(int(r.x), 960 - int(c.y));
    EXPECT_GT(lit.r, shade.r + 0.2f) << testing_render::Describe(lit) << " vs "
                                     << testing_render::Describe(shade);
}

TEST_F(GLRendererTest, MeshesOutsideTheViewAreLeftOut) {
    auto mat = std::make_shared<Material>(Shader::Unlit);
    mat->SetColor("_BaseColor", Color(1, 0, 0));
    auto ball = MakeSphere(0.5f);
    AddMesh("Seen", ball, mat, {0, 0, 0});
    AddMesh("Edge", ball, mat, {0, 5.9f, 0});   // pokes into the top of the view: drawn
    AddMesh("Below", ball, mat, {0, -40, 0});   // a chunk far below the camera
    AddMesh("Behind", ball, mat, {0, 0, -20});  // behind the camera
    MeshRenderer* big = AddMesh("Big", ball, mat, {0, 12, 0});
    big->transform().SetLocalScale(Vector3(14.0f));  // centre outside, but large enough to reach in
    Frame f = Draw();
    EXPECT_EQ(renderer->Renderer().Stats().meshInstances, 3);
    EXPECT_EQ(renderer->Renderer().Stats().culled, 2);
    EXPECT_TRUE(Near(f.At(270, 480), Color(1, 0, 0)));
}

TEST_F(GLRendererTest, SmallGeneratedSpheresDrawWithFewerTriangles) {
    auto mat = std::make_shared<Material>(Shader::Unlit);
    mat->SetColor("_BaseColor", Color(1, 0, 0));
    auto sphere = [&](const char* name, float diameter, Vector3 pos) {
        engine.BeginBuild();
        GameObject* g = engine.CreateObject(name);
        g->transform().SetPosition(pos);
        auto* mr = g->AddComponent<MeshRenderer>();
        mr->primitive = PrimitiveKind::Sphere;
        mr->primitiveSize = Vector3(diameter);
        mr->primitiveSegments = 24;
        mr->SetSharedMaterial(mat);
        engine.EndBuild();
        return mr;
    };
    sphere("Ball", 0.3f, {-1, 0, 0});  // about 14 pixels across at 10 units
    sphere("Near", 4.0f, {1, 0, 0});   // a large one keeps its authored detail
    Frame f = Draw();
    EXPECT_EQ(renderer->Renderer().Stats().reducedDetail, 1);
    Vector3 p = camera->WorldToScreenPoint({-1, 0, 0});
    EXPECT_TRUE(Near(f.At(int(p.x), 960 - int(p.y)), Color(1, 0, 0)));  // still drawn where it is
}

TEST_F(GLRendererTest, BackFacesAndHiddenLayersAreNotDrawn) {
    auto mat = std::make_shared<Material>(Shader::Unlit);
    mat->SetColor("_BaseColor", Color(1, 0, 0));
    // A quad turned away from the camera shows its back: culled.
    MeshRenderer* away = AddMesh("Away", MakeQuad({4, 4}), mat, {-2, 0, 0});
    away->transform().SetEulerAngles({0, 180, 0});
    MeshRenderer* hidden = AddMesh("Hidden", MakeQuad({4, 4}), mat, {2, 0, 0});
    hidden->gameObject().SetLayer(5);
    camera->cullingMask = LayerMask{~(1u << 5)};
    Frame f = Draw();
    Vector3 pa = camera->WorldToScreenPoint({-2, 0, 0}), pb = camera->WorldToScreenPoint({2, 0, 0});
    EXPECT_TRUE(Near(f.At(int(pa.x), 960 - int(pa.y)), Color(0, 0, 0)));
    EXPECT_TRUE(Near(f.At(int(pb.x), 960 - int(pb.y)), Color(0, 0, 0)));
    // A disabled renderer leaves the render world.
    camera->cullingMask = LayerMask::All();
    hidden->SetEnabled(false);
    f = Draw();
    EXPECT_TRUE(Near(f.At(int(pb.x), 960 - int(pb.y)), Color(0, 0, 0)));
}

TEST_F(GLRendererTest, TrailLineAndParticlesShow) {
    GameObject* ball = engine.CreateObject("Ball");
    auto* trail = ball->AddComponent<TrailRenderer>();
    trail->time = 10.0f;
    trail->startWidth = trail->endWidth = 0.5f;
    trail->startColor = trail->endColor = Color(0, 1, 0, 1);
    for (int i = 0; i <= 20; ++i) {
        ball->transform().SetPosition({-3.0f + 0.3f * i, 3.0f, 0.0f});
        engine.Step(1.0f / 60.0f);
    }
    GameObject* lineObj = engine.CreateObject("Line");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = Color(0, 0, 1, 1);
    line->SetPositions({{-3, -3, 0}, {3, -3, 0}});

    GameObject* fx = engine.CreateObject("Sparks");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->startColor = Color(1, 1, 0, 1);
    ps->startSpeedMin = ps->startSpeedMax = 0.0f;
    ps->startSizeMin = ps->startSizeMax = 1.5f;
    ps->sizeOverLifetimeEnd = 1.0f;
    ps->colorOverLifetimeEnd = Color::White();
    ps->startLifetimeMin = ps->startLifetimeMax = 5.0f;
    ps->bursts = {{0.0f, 5}};
    ps->Play();

    Frame f = Draw("render_trail_line_particles.png");
    Vector3 t = camera->WorldToScreenPoint({0, 3, 0});
    Vector3 l = camera->WorldToScreenPoint({0, -3, 0});
    Vector3 p = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(Near(f.At(int(t.x), 960 - int(t.y)), Color(0, 1, 0)))
        << testing_render::Describe(f.At(int(t.x), 960 - int(t.y)));
    EXPECT_TRUE(Near(f.At(int(l.x), 960 - int(l.y)), Color(0, 0, 1)));
    Color spark = f.At(int(p.x), 960 - int(p.y));
    EXPECT_GT(spark.r, 0.8f) << testing_render::Describe(spark);
    EXPECT_GT(spark.g, 0.8f);
    EXPECT_LT(spark.b, 0.3f);

    // Cleared trail: nothing green is left on its row.
    trail->Clear();
    f = Draw();
    EXPECT_TRUE(Near(f.At(int(t.x), 960 - int(t.y)), Color(0, 0, 0)));
}

TEST_F(GLRendererTest, OutlineRimsTheShownObjectOnly) {
    auto mat = std::make_shared<Material>(Shader::Unlit);
    mat->SetColor("_BaseColor", Color(0, 0, 1));
    MeshRenderer* ball = AddMesh("Handle", MakeSphere(1.0f, 32, 24), mat, {0, 0, 0});
    auto* outline = ball->gameObject().AddComponent<OutlineHighlight>();
    outline->outlineColor = Color(1, 1, 0, 1);
    outline->outlineWidth = 6.0f;
    Vector3 c = camera->WorldToScreenPoint({0, 0, 0});
    Vector3 edge = camera->WorldToScreenPoint({1, 0, 0});
    int rimX = int(edge.x) + 3, y = 960 - int(c.y);
    Frame f = Draw("render_outline.png");
    EXPECT_TRUE(Near(f.At(int(c.x), y), Color(0, 0, 1)));  // the object itself is unchanged
    EXPECT_TRUE(Near(f.At(rimX, y), Color(1, 1, 0), 0.1f)) << testing_render::Describe(f.At(rimX, y));
    EXPECT_TRUE(Near(f.At(int(edge.x) + 12, y), Color(0, 0, 0)));  // the rim is about 6 pixels wide
    outline->Hide();
    f = Draw();
    EXPECT_TRUE(Near(f.At(rimX, y), Color(0, 0, 0)));
}

TEST_F(GLRendererTest, OutlineAddedToAnExistingObjectShowsOnTheNextFrame) {
    auto mat = std::make_shared<Material>(Shader::Unlit);
    mat->SetColor("_BaseColor", Color(0, 0, 1));
    MeshRenderer* ball = AddMesh("Handle", MakeSphere(1.0f, 32, 24), mat, {0, 0, 0});
    Vector3 c = camera->WorldToScreenPoint({0, 0, 0});
    int rimX = int(camera->WorldToScreenPoint({1, 0, 0}).x) + 3, y = 960 - int(c.y);
    // Frames drawn before the outline exists; the object count stays the same from here on.
    Draw();
    EXPECT_TRUE(Near(Draw().At(rimX, y), Color(0, 0, 0)));

    auto* outline = ball->gameObject().AddComponent<OutlineHighlight>();
    outline->outlineColor = Color(1, 1, 0, 1);
    outline->outlineWidth = 6.0f;
    Frame f = Draw();
    EXPECT_TRUE(Near(f.At(rimX, y), Color(1, 1, 0), 0.1f)) << testing_render::Describe(f.At(rimX, y));
    outline->Hide();
    EXPECT_TRUE(Near(Draw().At(rimX, y), Color(0, 0, 0)));
    outline->Show();
    EXPECT_TRUE(Near(Draw().At(rimX, y), Color(1, 1, 0), 0.1f));
    engine.DestroyImmediate(outline);
    EXPECT_TRUE(Near(Draw().At(rimX, y), Color(0, 0, 0)));
}

TEST_F(GLRendererTest, PngOnDiskMatchesTheFrame) {
    auto mat = std::make_shared<Material>(Shader::Unlit);
    mat->SetColor("_BaseColor", Color(1, 0, 0));
    AddMesh("TopBox", MakeBox({100, 5, 1}), mat, {0, 6, 0});  // a red band near the top
    std::string path = std::string(BALLSTREAM_BINARY_DIR) + "/render_png_check.png";
    std::string error;
    ASSERT_TRUE(renderer->SaveScreenshot(engine, path, &error)) << error;
    auto tex = Texture::Load(path, &error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->Width(), 540);
    EXPECT_EQ(tex->Height(), 960);
    // Texture rows are bottom first: the band is in the upper part of the image, the bottom is black.
    Vector3 band = camera->WorldToScreenPoint({0, 6, 0});
    EXPECT_TRUE(Near(tex->GetPixel(270, int(band.y)), Color(1, 0, 0)));
    EXPECT_TRUE(Near(tex->GetPixel(270, 10), Color(0, 0, 0)));
}

}  // namespace

namespace {

// The window's first frame is often UI alone (the splash): the mesh shaders, the slowest to compile,
// wait for the first camera. A renderer of its own, so no other test has made them already; it stays
// open to the end of the program like the shared one.
TEST(GLRendererMeshProgramsTest, AreMadeForTheFirstCameraDrawn) {
    static OffscreenRenderer own;
    std::string error;
    BS_REQUIRE_DEVICE(own.Open(64, 64, &error), "no GL: " << error);
    Engine engine;
    engine.AddSystem<RenderWorld>();
    own.Render(engine);
    EXPECT_FALSE(own.Renderer().MeshProgramsReady()) << "a frame without a camera needs no mesh shader";

    GameObject* cam = engine.CreateObject("Cam");
    cam->transform().SetPosition({0, 0, -5});
    cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    auto mat = std::make_shared<Material>(Shader::Unlit);
    mat->SetColor("_BaseColor", Color(0, 1, 0));
    auto* mr = engine.CreateObject("Ball")->AddComponent<MeshRenderer>();
    mr->mesh = MakeSphere(1.0f);
    mr->SetSharedMaterial(mat);
    own.Render(engine);
    EXPECT_TRUE(own.Renderer().MeshProgramsReady());
    std::vector<uint8_t> px;
    own.Read(px);
    EXPECT_GT(px[(32 * 64 + 32) * 4 + 1], 200) << "the ball is drawn in the frame that made the shaders";
    EXPECT_TRUE(own.Renderer().PrepareMeshPrograms(&error)) << error;
}

// The same shaders on an OpenGL ES 3 context, as on phones. Runs in its own process (CTest runs each
// test alone), so it does not disturb the shared desktop context of the other tests. Like the shared
// renderer, the context stays open to the end of the program, past the test main's leak check.
TEST(GLESRendererTest, EsContextDrawsTheSameScene) {
    static OffscreenRenderer es;
    std::string error;
    BS_REQUIRE_DEVICE(es.Open(64, 64, &error, true), "no GL: " << error);
    BS_REQUIRE_DEVICE(es.IsGLES(), "no OpenGL ES context on this machine");
    Engine engine;
    engine.AddSystem<RenderWorld>();
    GameObject* cam = engine.CreateObject("Cam");
    cam->transform().SetPosition({0, 0, -5});
    cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
    auto mat = std::make_shared<Material>(Shader::Lit);
    mat->SetColor("_BaseColor", Color(1, 0, 0));
    GameObject* ball = engine.CreateObject("Ball");
    auto* mr = ball->AddComponent<MeshRenderer>();
    mr->mesh = MakeSphere(1.0f);
    mr->SetSharedMaterial(mat);
    es.Render(engine);
    std::vector<uint8_t> px;
    es.Read(px);
    const uint8_t* centre = &px[(32 * 64 + 32) * 4];
    EXPECT_GT(centre[0], 100);
    EXPECT_LT(centre[1], 30);
    EXPECT_EQ(px[0], 0);  // the corner is background
}

}  // namespace
