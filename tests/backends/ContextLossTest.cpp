// A renderer whose GL context was lost draws the same frame on the next one: shaders, buffers,
// textures and the glyph atlas are all made anew there.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <memory>

#include "RenderTestScene.h"
#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/OffscreenTarget.h"
#include "engine/backends/gl/UIOverlay.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Engine.h"
#include "engine/geometry/ProceduralMeshes.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "support/RequireDevice.h"

using namespace engine;

namespace {

constexpr int kSize = 128;

// A hidden window with its own context (not shared with any other) and a target to read from.
struct Context {
    SdlWindow window;
    OffscreenTarget target;
    bool Open(std::string* error) {
        WindowSettings ws;
        ws.hidden = true;
        ws.resizable = false;
        ws.vsync = false;
        ws.width = ws.height = kSize;
        return window.Open(ws, error) && target.Create(kSize, kSize, error);
    }
};

class ContextLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.GetOrAddSystem<UISystem>(&engine.GetOrAddSystem<TouchInput>());
        engine.GetSystem<TouchInput>()->SetScreenSize({kSize, kSize});
        engine.AddSystem<RenderWorld>();
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->transform().SetPosition({0, 0, -5});
        cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
        // A textured, lit sphere (mesh, texture and the mesh programs) under a text (the glyph atlas
        // and the dynamic programs).
        auto checker = std::make_shared<Texture>(4, 4, Color::White());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                checker->SetPixel(x, y, (x + y) % 2 ? Color(1, 0, 0) : Color(0, 0, 1));
        auto material = std::make_shared<Material>(Shader::Unlit, "Checker");
        material->SetTexture("_BaseMap", checker);
        GameObject* ball = engine.CreateObject("Ball");
        auto* mr = ball->AddComponent<MeshRenderer>();
        mr->mesh = MakeSphere(3.0f);
        mr->SetSharedMaterial(material);
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* label = engine.CreateObject("Label", &canvas->transform());
        label->AddComponent<RectTransform>()->sizeDelta = {1000, 400};
        auto* text = label->AddComponent<Text>();
        text->text = "WIN";
        text->fontSize = 300;
        text->color = Color(1, 1, 0);
        renderer.AddOverlay(&overlay);
        engine.Step(1.0f / 60.0f);
    }

    std::vector<uint8_t> Draw(Context& c) {
        c.window.MakeCurrent();
        c.target.Bind();
        renderer.Render(engine, kSize, kSize);
        std::vector<uint8_t> rgba;
        c.target.Read(rgba);
        return rgba;
    }

    Engine engine;
    GLRenderer renderer;
    UIOverlay overlay;
};

// Counts pixels of a colour, to see that each part of the frame is there.
int Count(const std::vector<uint8_t>& rgba, bool (*match)(const uint8_t*)) {
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) n += match(&rgba[i]) ? 1 : 0;
    return n;
}

TEST_F(ContextLossTest, ARendererDrawsTheSameFrameOnTheContextAfterALostOne) {
    std::string error;
    // The test binary's shared context stays open to the end, so the GL driver stays loaded while the
    // leak checker looks: closing this test's own two contexts would otherwise unload it and leave what
    // it keeps in its globals looking leaked.
    testing_render::SharedRenderer(nullptr);
    auto first = std::make_unique<Context>();
    BS_REQUIRE_DEVICE(first->Open(&error), "no GL: " << error);
    first->window.MakeCurrent();
    ASSERT_TRUE(renderer.Init(&error)) << error;
    const std::vector<uint8_t> before = Draw(*first);
    auto red = [](const uint8_t* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    auto blue = [](const uint8_t* p) { return p[0] < 60 && p[1] < 60 && p[2] > 200; };
    auto yellow = [](const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 60; };
    ASSERT_GT(Count(before, red), 100) << "the textured sphere is drawn";
    ASSERT_GT(Count(before, blue), 100);
    ASSERT_GT(Count(before, yellow), 50) << "the text is drawn";

    // The context goes with everything it held; the renderer is told, and starts on a new one.
    first->target.Release();
    first.reset();
    renderer.ContextLost();
    Context second;
    ASSERT_TRUE(second.Open(&error)) << error;
    second.window.MakeCurrent();
    ASSERT_TRUE(renderer.Init(&error)) << error;
    const std::vector<uint8_t> after = Draw(second);
    EXPECT_EQ(after, before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    renderer.Shutdown();
}

// Programs asked for ahead (StartPrograms, which the web page does a frame before it needs them) draw
// what programs made on the spot draw, and a context lost before they were taken leaves nothing of
// them behind on the next one.
TEST_F(ContextLossTest, ProgramsStartedAheadDrawTheSameFrameAndALostContextForgetsThem) {
    std::string error;
    testing_render::SharedRenderer(nullptr);
    auto first = std::make_unique<Context>();
    BS_REQUIRE_DEVICE(first->Open(&error), "no GL: " << error);
    first->window.MakeCurrent();
    ASSERT_TRUE(renderer.Init(&error)) << error;
    const std::vector<uint8_t> onTheSpot = Draw(*first);
    renderer.Shutdown();

    first->window.MakeCurrent();
    renderer.StartPrograms();
    ASSERT_TRUE(renderer.Init(&error)) << error;
    EXPECT_FALSE(renderer.MeshProgramsReady()) << "started, the mesh programs still wait for a camera";
    EXPECT_EQ(Draw(*first), onTheSpot);
    EXPECT_TRUE(renderer.MeshProgramsReady());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    renderer.Shutdown();

    // Started, then lost before Init took them.
    first->window.MakeCurrent();
    renderer.StartPrograms();
    first->target.Release();
    first.reset();
    renderer.ContextLost();
    Context second;
    ASSERT_TRUE(second.Open(&error)) << error;
    second.window.MakeCurrent();
    ASSERT_TRUE(renderer.Init(&error)) << error;
    EXPECT_EQ(Draw(second), onTheSpot);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    renderer.Shutdown();
}

}  // namespace
