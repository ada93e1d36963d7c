/*
 * Colours five shared materials from a palette through a manager component, then reads the
 * material properties back. The fixture owns the palettes and materials, and Make hands raw
 * pointers to them to a new manager inside one build. The palette is already in force when Make
 * returns, and later draws overwrite the same materials. An override palette takes the place of
 * the draw, both at creation and on request.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Texture.h"
#include "game/core/ColorManager.h"
#include "game/core/ColorPalette.h"

namespace {

using engine::Color;
using game::ColorManager;
using game::ColorPalette;

struct ColorManagerTest : ::testing::Test {
    ColorManagerTest() {
        for (int i = 0; i < 3; ++i) {
            auto p = std::make_unique<ColorPalette>();
            // k is 0.2, 0.4 and 0.6 for the three palettes, and the channels it fills differ
            // between the fields. The second wall colour is (0, 0, 0.4, 1), for instance, so a
            // value taken from the wrong palette or the wrong field shows up.
            float k = 0.2f * static_cast<float>(i + 1);
            p->backgroundColor1 = Color(k, 0, 0, 1);
            p->backgroundColor2 = Color(0, k, 0, 1);
            p->wallColor = Color(0, 0, k, 1);
            p->mainColor = Color(k, k, 0, 1);
            p->backgroundColor = Color(0, k, k, 1);
            p->gateGradient.SetKeys({{Color(k, 0, k, 1), 0.0f}}, {{1.0f, 0.0f}});
            palettes.push_back(std::move(p));
        }
        // Both textures of this palette use one path, which lets a test check that two materials
        // receive the same texture object.
        palettes[1]->ballTexture.path = BALLSTREAM_SOURCE_DIR "/docs/demo.png";
        palettes[1]->backgroundTexture.path = BALLSTREAM_SOURCE_DIR "/docs/demo.png";
    }
    // The fields are filled between BeginBuild and EndBuild, because the manager chooses and
    // applies its palette as part of being created. With a null `override` it picks from the list.
    ColorManager* Make(ColorPalette* override) {
        engine.BeginBuild();
        auto* m = engine.CreateObject("Colors")->AddComponent<ColorManager>();
        m->overridePalette = override;
        for (auto& p : palettes) m->palettes.push_back(p.get());
        m->wallMaterial = &wall;
        m->mainMaterial = &main;
        m->backgroundMaterial = &background;
        m->ballMaterial = &ball;
        m->mainBackgroundMaterial = &mainBackground;
        engine.EndBuild();
        return m;
    }
    engine::Engine engine;
    std::vector<std::unique_ptr<ColorPalette>> palettes;
    engine::MaterialAsset wall, main, background, ball, mainBackground;
};

TEST_F(ColorManagerTest, ThePaletteReachesEverySharedMaterialWhenTheSceneIsCreated) {
    ColorManager* m = Make(palettes[1].get());
    EXPECT_EQ(ColorManager::Instance(), m);
    const ColorPalette& p = *palettes[1];
    EXPECT_EQ(m->CurrentPalette(), &p);
    EXPECT_EQ(background.GetMaterial().GetColor("_Color1"), p.backgroundColor1);
    EXPECT_EQ(background.GetMaterial().GetColor("_Color2"), p.backgroundColor2);
    EXPECT_EQ(wall.GetMaterial().GetColor("_BaseColor"), p.wallColor);
    EXPECT_EQ(main.GetMaterial().GetColor("_BaseColor"), p.mainColor);
    EXPECT_EQ(mainBackground.GetMaterial().GetColor("_BaseColor"), p.backgroundColor);
    engine::Texture* t = ball.GetMaterial().GetTexture("_BaseMap");
    // The pointer is dereferenced further down, so a texture that failed to load has to stop the
    // test here.
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(ball.GetMaterial().GetTexture("_EmissionMap"), t);
    EXPECT_EQ(mainBackground.GetMaterial().GetTexture("_Grid"), t) << "one shared texture per file";
    EXPECT_GT(t->Width(), 1);
}

TEST_F(ColorManagerTest, TheOverrideAlwaysWinsAndDrawsNeverRepeatThePaletteInForce) {
    // Repeated because a draw could land on the override by chance; five managers with two checks
    // apiece make that implausible.
    for (int i = 0; i < 5; ++i) {
        ColorManager* m = Make(palettes[2].get());
        EXPECT_EQ(m->CurrentPalette(), palettes[2].get());
        m->GenerateNewColorPalette();
        EXPECT_EQ(m->CurrentPalette(), palettes[2].get());
    }
    ColorManager* m = Make(nullptr);
    std::vector<int> seen(3, 0);
    const ColorPalette* last = m->CurrentPalette();
    for (int i = 0; i < 60; ++i) {
        // The new palette is compared with the one before it, then becomes the reference for the
        // next draw.
        m->GenerateNewColorPalette();
        ASSERT_NE(m->CurrentPalette(), last) << "draw " << i;
        last = m->CurrentPalette();
        // The comparison yields 0 or 1, so just the counter of the palette in force goes up.
        for (int k = 0; k < 3; ++k) seen[k] += last == palettes[k].get();
    }
    // Sixty draws spread evenly over three palettes give about 20 for each, so the bound of 5
    // leaves wide room for chance.
    for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 5) << "every palette comes up";
    EXPECT_EQ(wall.GetMaterial().GetColor("_BaseColor"), last->wallColor) << "the latest one is applied";
}

}  // namespace
