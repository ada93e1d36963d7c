// The "Demo" scene from content/, played headless and drawn offscreen: its picture is checked by
// sampling pixels, and its pause button by tapping it.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "demo/DemoCounter.h"
#include "demo/DemoRecolorTrigger.h"
#include "demo/DemoSpawner.h"
#include "demo/RegisterDemoTypes.h"
#include "engine/backends/gl/UIOverlay.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/RegisterEngineTypes.h"
#include "engine/runtime/Runtime.h"
#include "support/RequireDevice.h"

using namespace engine;
using demo::DemoCounter;
using demo::DemoRecolorTrigger;
using demo::DemoSpawner;
using testing_render::Frame;

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = testing_render::SharedRenderer(&error);
        BS_REQUIRE_DEVICE(renderer, "no GL: " << error);
        RegisterEngineTypes();
        demo::RegisterDemoTypes();
        RuntimeOptions options;
        options.contentDir = std::string(BALLSTREAM_SOURCE_DIR) + "/content";
        InstallRuntime(engine, options);
        log = std::make_unique<LogCapture>();
        ASSERT_NE(engine.GetSystem<SceneManager>()->LoadScene("Demo"), nullptr);
        renderer->Renderer().AddOverlay(&ui);
    }
    void TearDown() override {
        if (renderer) renderer->Renderer().RemoveOverlay(&ui);
    }
    void Run(double seconds) { HeadlessRunner(engine).RunFor(seconds); }
    Frame Draw(const char* png) {
        renderer->Render(engine);
        Frame f;
        f.width = renderer->Width();
        f.height = renderer->Height();
        renderer->Read(f.rgba);
        GLRenderer::WritePng(std::string(BALLSTREAM_BINARY_DIR) + "/" + png, f.width, f.height, f.rgba);
        return f;
    }
    /// Pixels of the rectangle [x0, x1) x [y0, y1) (y from the top) that pass `test`.
    template <class F>
    static int Count(const Frame& f, int x0, int y0, int x1, int y1, F test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (test(f.At(x, y))) ++n;
        return n;
    }
    Vector2 Screen(Vector3 world) {
        Vector3 s = Camera::Main(engine)->WorldToScreenPoint(world);
        return {s.x, 960.0f - s.y};  // image rows from the top
    }

    OffscreenRenderer* renderer = nullptr;
    Engine engine;
    UIOverlay ui;
    std::unique_ptr<LogCapture> log;
};

bool IsGreen(const Color& c) {
    return c.g > 0.55f && c.r < 0.45f && c.b < 0.7f;
}
bool IsOrange(const Color& c) {
    return c.r > 0.75f && c.g > 0.25f && c.g < 0.7f && c.b < 0.35f;
}
bool IsWhite(const Color& c) {
    return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f;
}

TEST_F(DemoSceneTest, PictureShowsBackgroundBallsAndTheCount) {
    Run(8.0);
    EXPECT_EQ(log->Count("rror"), 0) << (log->Lines().empty() ? "" : log->Lines()[0].text);
    auto* counter = engine.FindObjectOfType<DemoCounter>();
    auto* spawner = engine.FindObjectOfType<DemoSpawner>();
    auto* gate = engine.FindObjectOfType<DemoRecolorTrigger>();
    ASSERT_TRUE(counter && spawner && gate);
    EXPECT_GT(spawner->Dropped(), 10);  // the tube's animation event drops balls
    EXPECT_GT(gate->Recolored(), 5);    // they fell through the gate
    EXPECT_GT(counter->Count(), 5);     // and into the box
    EXPECT_LE(counter->Count(), gate->Recolored());

    Frame f = Draw("demo_scene.png");
    // Background: outside the walls, the gradient runs from its top colour (blue) to its bottom one
    // (orange) down the screen.
    Color top = f.At(8, 120), bottom = f.At(8, 880);
    EXPECT_GT(top.b, top.r) << testing_render::Describe(top);
    EXPECT_GT(bottom.r, bottom.b + 0.2f) << testing_render::Describe(bottom);
    // Balls in the box were recoloured green; balls above the gate are still orange.
    Vector2 boxA = Screen({-2.5f, -3.7f, 0}), boxB = Screen({2.5f, -4.8f, 0});
    int green = Count(f, int(boxA.x), int(boxA.y), int(boxB.x), int(boxB.y), IsGreen);
    EXPECT_GT(green, 300) << "recoloured balls in the box";
    Vector2 upA = Screen({-2.5f, 3.4f, 0}), upB = Screen({2.5f, -1.2f, 0});
    int orange = Count(f, int(upA.x), int(upA.y), int(upB.x), int(upB.y), IsOrange);
    EXPECT_GT(orange, 50) << "falling balls above the gate";
    // The label over the box is drawn in white where its object stands, and nowhere near the tube.
    Vector2 label = Screen({0, -2.65f, -0.3f});
    EXPECT_GT(Count(f, int(label.x) - 120, int(label.y) - 25, int(label.x) + 120, int(label.y) + 25, IsWhite),
              200);
    Vector2 tube = Screen({0.6f, 4.1f, 0});
    EXPECT_EQ(Count(f, int(tube.x) - 120, int(tube.y) - 25, int(tube.x) - 60, int(tube.y) + 25, IsWhite), 0);
    // The pause button: a white rounded rectangle in the top-right corner, its corner pixel cut away.
    EXPECT_TRUE(IsWhite(f.At(540 - 20 - 65, 20 + 10)));
    EXPECT_FALSE(IsWhite(f.At(540 - 20 - 1, 20 + 1)));
}

TEST_F(DemoSceneTest, PauseButtonFreezesThePlay) {
    Run(3.0);
    auto& input = *engine.GetSystem<TouchInput>();
    // The button's centre: 130 x 60 canvas units in from the top-right corner, 40 units of margin,
    // at half a pixel per unit.
    Vector2 button(540.0f - (40 + 130) * 0.5f, 960.0f - (40 + 60) * 0.5f);  // bottom-left origin
    input.InjectFingerDown(1, button);
    Run(0.05);
    input.InjectFingerUp(1, button);
    Run(0.05);
    EXPECT_EQ(engine.time().TimeScale(), 0.0f);
    int dropped = engine.FindObjectOfType<DemoSpawner>()->Dropped();
    Run(2.0);
    EXPECT_EQ(engine.FindObjectOfType<DemoSpawner>()->Dropped(), dropped);
    Frame f = Draw("demo_paused.png");
    (void)f;
    // Tapping again resumes.
    input.InjectFingerDown(1, button);
    Run(0.05);
    input.InjectFingerUp(1, button);
    Run(1.0);
    EXPECT_EQ(engine.time().TimeScale(), 1.0f);
    EXPECT_GT(engine.FindObjectOfType<DemoSpawner>()->Dropped(), dropped);
}

}  // namespace
