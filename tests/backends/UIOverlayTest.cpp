// The UI and world texts drawn over a scene, checked on the pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderTestScene.h"
#include "engine/backends/gl/UIOverlay.h"
#include "engine/core/Engine.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/WorldText.h"
#include "support/RequireDevice.h"

using namespace engine;
using testing_render::Frame;
using testing_render::Near;

namespace {

class UIOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = testing_render::SharedRenderer(&error);
        BS_REQUIRE_DEVICE(renderer, "no GL: " << error);
        engine.GetOrAddSystem<UISystem>(&engine.GetOrAddSystem<TouchInput>());
        engine.GetSystem<TouchInput>()->SetScreenSize({540, 960});
        engine.AddSystem<RenderWorld>();
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = Color(0, 0, 0, 1);
        canvas = engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();  // 1080 x 1920 reference: one canvas unit is half a pixel here
        renderer->Renderer().AddOverlay(&overlay);
    }
    void TearDown() override {
        if (renderer) renderer->Renderer().RemoveOverlay(&overlay);
    }
    GameObject* Element(const char* name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        GameObject* g = engine.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto* rt = g->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return g;
    }
    Frame Draw(const char* png = nullptr) {
        engine.Step(1.0f / 60.0f);
        renderer->Render(engine);
        Frame f;
        f.width = renderer->Width();
        f.height = renderer->Height();
        renderer->Read(f.rgba);
        if (png)
            GLRenderer::WritePng(std::string(BALLSTREAM_BINARY_DIR) + "/" + png, f.width, f.height, f.rgba);
        return f;
    }

    OffscreenRenderer* renderer = nullptr;
    UIOverlay overlay;
    Engine engine;
    GameObject* canvas = nullptr;
};

TEST_F(UIOverlayTest, RoundedButtonTextAndGroupAlpha) {
    // A 400 x 200 canvas-unit button at the centre: 200 x 100 pixels, corners of radius 40 pixels.
    GameObject* button = Element("Button", {0, 0}, {400, 200});
    auto* image = button->AddComponent<Image>();
    image->color = Color(1, 0, 0, 1);
    image->cornerRadius = 80.0f;
    GameObject* label = Element("Label", {0, 0}, {400, 200}, button);
    auto* text = label->AddComponent<Text>();
    text->text = "II";
    text->fontSize = 160.0f;
    text->color = Color(1, 1, 1, 1);

    Frame f = Draw("ui_button.png");
    EXPECT_TRUE(Near(f.At(270 - 80, 480), Color(1, 0, 0))) << testing_render::Describe(f.At(190, 480));
    // The very corner of the rectangle is cut away by the radius.
    EXPECT_TRUE(Near(f.At(270 - 99, 480 - 49), Color(0, 0, 0))) << testing_render::Describe(f.At(171, 431));
    // Just inside the straight edge is still filled.
    EXPECT_TRUE(Near(f.At(270, 480 - 48), Color(1, 0, 0)));
    // The label draws white strokes somewhere in the middle.
    int white = 0;
    for (int x = 240; x < 300; ++x)
        if (Near(f.At(x, 480), Color(1, 1, 1), 0.2f)) ++white;
    EXPECT_GT(white, 3);

    // A canvas group at half alpha halves what the button adds over black.
    auto* group = button->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    f = Draw();
    Color half = f.At(270 - 80, 480);
    EXPECT_NEAR(half.r, 0.5f, 0.06f) << testing_render::Describe(half);
}

// Particles meant to be seen over the menus (a win's confetti) draw after the UI; the rest stay in
// the world, under the panels.
TEST_F(UIOverlayTest, ParticlesDrawnOverTheUIShowOnAPanelOthersStayUnderIt) {
    auto* panel = Element("Panel", {0, 0}, {1080, 1920})->AddComponent<Image>();
    panel->color = Color(0, 0, 1, 1);
    auto sparks = [&](const char* name, float x, const Color& c) {
        auto* ps = engine.CreateObject(name)->AddComponent<ParticleSystem>();
        ps->transform().SetPosition({x, 0, 0});
        ps->startColor = c;
        ps->startSpeedMin = ps->startSpeedMax = 0.0f;
        ps->startSizeMin = ps->startSizeMax = 1.5f;
        ps->sizeOverLifetimeEnd = 1.0f;
        ps->colorOverLifetimeEnd = Color::White();
        ps->startLifetimeMin = ps->startLifetimeMax = 5.0f;
        ps->bursts = {{0.0f, 5}};
        ps->Play();
        return ps;
    };
    sparks("Confetti", -2.0f, Color(1, 1, 0, 1))->drawOverUI = true;
    sparks("Dust", 2.0f, Color(1, 0, 0, 1));
    Frame f = Draw("ui_particles_over.png");
    const Camera* camera = engine.FindObjectOfType<Camera>();
    const Vector3 over = camera->WorldToScreenPoint({-2, 0, 0});
    const Vector3 under = camera->WorldToScreenPoint({2, 0, 0});
    const Color a = f.At(int(over.x), 960 - int(over.y)), b = f.At(int(under.x), 960 - int(under.y));
    EXPECT_GT(a.r, 0.8f) << testing_render::Describe(a);
    EXPECT_GT(a.g, 0.8f);
    EXPECT_TRUE(Near(b, Color(0, 0, 1))) << testing_render::Describe(b);
}

TEST_F(UIOverlayTest, OpaqueAndTranslucentRectanglesStackInListOrder) {
    // Square rectangles, drawn in this order: opaque red, half blue over its right half, opaque green
    // over its left half, half white over the middle of the green.
    struct Layer {
        Vector2 pos, size;
        Color color;
    };
    const Layer layers[] = {
        {{0, 0}, {400, 400}, Color(1, 0, 0, 1)},
        {{100, 0}, {200, 400}, Color(0, 0, 1, 0.5f)},
        {{-100, 0}, {200, 200}, Color(0, 1, 0, 1)},
        {{-100, 0}, {100, 100}, Color(1, 1, 1, 0.5f)},
    };
    for (const Layer& l : layers) Element("Layer", l.pos, l.size)->AddComponent<Image>()->color = l.color;
    Frame f = Draw("ui_layers.png");
    const struct {
        int x, y;
        Color want;
    } probes[] = {
        {200, 400, Color(1, 0, 0)},        // red alone
        {320, 480, Color(0.5f, 0, 0.5f)},  // blue over red
        {180, 480, Color(0, 1, 0)},        // green over red
        {220, 480, Color(0.5f, 1, 0.5f)},  // white over green
        {400, 480, Color(0, 0, 0)},        // outside every rectangle
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(f.At(p.x, p.y), p.want, 0.06f))
            << p.x << "," << p.y << ": " << testing_render::Describe(f.At(p.x, p.y));
}

TEST_F(UIOverlayTest, SpriteFillsItsRectangleKeepingItsAspect) {
    // A 4 x 2 image, left half red and right half blue, shown in a square: kept 2:1, centred.
    std::vector<uint8_t> px(4 * 2 * 4);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            uint8_t* p = &px[(y * 4 + x) * 4];
            p[0] = x < 2 ? 255 : 0;
            p[2] = x < 2 ? 0 : 255;
            p[3] = 255;
        }
    std::string path = std::string(BALLSTREAM_BINARY_DIR) + "/ui_sprite_src.png";
    ASSERT_TRUE(GLRenderer::WritePng(path, 4, 2, px));
    GameObject* g = Element("Picture", {0, 0}, {400, 400});  // 200 x 200 pixels at the centre
    auto* image = g->AddComponent<Image>();
    image->sprite = SpritePath{path};
    image->preserveAspect = true;
    Frame f = Draw("ui_sprite.png");
    EXPECT_TRUE(Near(f.At(270 - 60, 480), Color(1, 0, 0), 0.1f)) << testing_render::Describe(f.At(210, 480));
    EXPECT_TRUE(Near(f.At(270 + 60, 480), Color(0, 0, 1), 0.1f)) << testing_render::Describe(f.At(330, 480));
    // The square's top and bottom quarters stay empty: the picture is half as tall as it is wide.
    EXPECT_TRUE(Near(f.At(270 - 60, 480 - 80), Color(0, 0, 0)));
    EXPECT_TRUE(Near(f.At(270 + 60, 480 + 80), Color(0, 0, 0)));
}

TEST_F(UIOverlayTest, AShrunkenSpriteShowsTheMeanOfItsTexels) {
    // A 64 x 64 checkerboard of single black and white texels drawn 8 x 8 pixels: with every mip level
    // present it reads grey; a missing level leaves the texture incomplete (black), a level that picks
    // one texel instead of averaging reads black or white.
    std::vector<uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            uint8_t* p = &px[(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    std::string path = std::string(BALLSTREAM_BINARY_DIR) + "/ui_checker_src.png";
    ASSERT_TRUE(GLRenderer::WritePng(path, 64, 64, px));
    Element("Checker", {0, 0}, {16, 16})->AddComponent<Image>()->sprite = SpritePath{path};
    Frame f = Draw();
    EXPECT_TRUE(Near(f.At(270, 480), Color(0.5f, 0.5f, 0.5f), 0.1f))
        << testing_render::Describe(f.At(270, 480));
}

TEST_F(UIOverlayTest, AWrappedLabelBreaksBetweenWordsInsideItsWidth) {
    // 300 x 600 canvas units: 150 x 300 pixels at the centre; lines 30 pixels high.
    GameObject* g = Element("Label", {0, 0}, {300, 600});
    auto* text = g->AddComponent<Text>();
    text->text = "WWW WWW WWW";
    text->fontSize = 60.0f;
    text->color = Color(1, 1, 1, 1);
    auto inked = [](const Frame& f) {
        int left = f.width, right = -1, top = f.height, bottom = -1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (f.At(x, y).r > 0.5f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return Rect(float(left), float(top), float(right - left + 1), float(bottom - top + 1));
    };
    Rect one = inked(Draw());
    EXPECT_GT(one.width, 150.0f) << "one line, wider than the label";
    EXPECT_LT(one.height, 40.0f);
    text->wordWrap = true;
    Rect wrapped = inked(Draw("ui_wrapped_text.png"));
    EXPECT_LE(wrapped.width, 150.0f);
    EXPECT_GE(wrapped.x, 270.0f - 75.0f);
    EXPECT_GT(wrapped.height, 70.0f) << "three lines";
}

TEST_F(UIOverlayTest, WorldTextSitsWhereItsObjectIs) {
    GameObject* g = engine.CreateObject("Label");
    g->transform().SetPosition({2, 3, 0});
    auto* t = g->AddComponent<WorldText>();
    t->text = "8";
    t->fontSize = 200.0f;
    t->worldUnitsPerPixel = 0.01f;  // a line two units high
    t->color = Color(0, 1, 0, 1);
    Frame f = Draw("ui_world_text.png");
    Vector3 at = engine.GetOrAddSystem<RenderWorld>().MainCamera()->WorldToScreenPoint({2, 3, 0});
    int green = 0, greenElsewhere = 0;
    for (int dy = -40; dy <= 40; ++dy)
        for (int dx = -40; dx <= 40; ++dx) {
            if (Near(f.At(int(at.x) + dx, 960 - int(at.y) + dy), Color(0, 1, 0), 0.25f)) ++green;
            if (Near(f.At(int(at.x) + dx - 250, 960 - int(at.y) + dy), Color(0, 1, 0), 0.25f))
                ++greenElsewhere;
        }
    EXPECT_GT(green, 50);
    EXPECT_EQ(greenElsewhere, 0);
}

}  // namespace
