/*
 * Checks material property storage, the sharing of materials between renderers, and the pixel
 * storage of textures. Properties are reached by name or by the integer id that PropertyToID gives
 * for it, and both ways lead to the same slot. A renderer starts with the shared material and
 * switches to a copy of its own once GetMaterial is called. Texture tests read back through
 * GetPixel, so colours are compared after they have been stored.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(MaterialTest, PropertiesByNameAndIdAreTheSame) {
    Material m(Shader::Lit);
    int id = PropertyToID("_BaseColor");
    EXPECT_EQ(id, Material::BaseColorId());
    EXPECT_EQ(PropertyName(id), "_BaseColor");
    EXPECT_EQ(PropertyToID("_BaseColor"), id);
    EXPECT_NE(PropertyToID("_Grid"), id);

    EXPECT_FALSE(m.HasProperty("_BaseColor"));
    // The second argument is what comes back when the property was never set.
    EXPECT_EQ(m.GetColor("_BaseColor", Color::Red()), Color::Red());
    // The version is read before the write because a rise in it is the sign that the material has
    // changed.
    uint64_t v = m.Version();
    m.SetColor(id, Color::Blue());
    EXPECT_GT(m.Version(), v);
    EXPECT_EQ(m.GetColor("_BaseColor"), Color::Blue());
    m.SetColor("_BaseColor", Color::Green());  // overwrites, does not add a second slot
    EXPECT_EQ(m.GetColor(id), Color::Green());

    m.SetFloat("_GridSize", 2.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_GridSize"), 2.5f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing", 7.0f), 7.0f);

    auto tex = std::make_shared<Texture>(2, 2, Color::Red());
    m.SetTexture("_BaseMap", tex);
    m.SetTexture("_EmissionMap", tex);
    EXPECT_EQ(m.GetTexture("_BaseMap"), tex.get());
    EXPECT_EQ(m.GetTexture(Material::EmissionMapId()), tex.get());
    // Setting null empties the value but keeps the slot: GetTexture gives null while HasProperty
    // still answers true.
    m.SetTexture("_BaseMap", nullptr);
    EXPECT_EQ(m.GetTexture("_BaseMap"), nullptr);
    EXPECT_TRUE(m.HasProperty("_BaseMap"));
}

TEST(MaterialTest, SharedMaterialReachesEveryRendererOwnInstanceOnlyOne) {
    Engine engine;
    auto shared = std::make_shared<Material>(Shader::Lit, "Wall");
    auto* a = engine.CreateObject("A")->AddComponent<MeshRenderer>();
    auto* b = engine.CreateObject("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    shared->SetColor("_BaseColor", Color::Red());
    EXPECT_EQ(a->SharedMaterial()->GetColor("_BaseColor"), Color::Red());
    EXPECT_EQ(b->SharedMaterial()->GetColor("_BaseColor"), Color::Red());

    // The first GetMaterial call makes the copy and puts it in place of the shared one on this
    // renderer. From then on a->SharedMaterial() returns that copy, which is why it reads blue at
    // the end while the shared material is green.
    Material& own = a->GetMaterial();
    EXPECT_TRUE(a->HasOwnMaterial());
    EXPECT_EQ(&own, &a->GetMaterial());                   // made once
    EXPECT_EQ(own.GetColor("_BaseColor"), Color::Red());  // starts as a copy
    own.SetColor("_BaseColor", Color::Blue());
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::Red());
    EXPECT_EQ(b->SharedMaterial()->GetColor("_BaseColor"), Color::Red());
    // Later changes to the shared material no longer reach the instance.
    shared->SetColor("_BaseColor", Color::Green());
    EXPECT_EQ(a->SharedMaterial()->GetColor("_BaseColor"), Color::Blue());
}

TEST(TextureTest, ANewTextureIsFilledWithItsColourToTheLastPixel) {
    // Sizes whose byte counts are not powers of two, colours of equal and of differing channels.
    const struct {
        int w, h;
        Color fill;
    } cases[] = {{3, 5, Color(1, 1, 1, 0)},
                 {7, 1, Color(0.2f, 0.4f, 0.6f, 0.8f)},
                 {5, 3, Color::Black()},
                 {1, 1, Color::Red()},
                 {33, 17, Color::White()}};
    for (const auto& c : cases) {
        Texture t(c.w, c.h, c.fill);
        // Stored channels are rounded, so the fill colour is matched within 1/255. The other
        // pixels are then compared exactly with this one, which went through the same rounding.
        const Color want = t.GetPixel(0, 0);
        EXPECT_NEAR(want.b, c.fill.b, 1.0f / 255.0f);
        EXPECT_NEAR(want.a, c.fill.a, 1.0f / 255.0f);
        // Mismatches are counted so that a bad fill gives one failure for each size instead of one
        // for each pixel.
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) wrong += t.GetPixel(x, y) == want ? 0 : 1;
        EXPECT_EQ(wrong, 0) << c.w << " x " << c.h;
        // Each pixel takes four bytes, so 33 x 17 makes 2244.
        EXPECT_EQ(t.Pixels().size(), static_cast<size_t>(c.w * c.h * 4));
    }
}

TEST(TextureTest, PixelsLoadCheckerAndErrors) {
    Texture t(3, 2, Color::Black());
    t.SetPixel(2, 1, Color::Red());
    EXPECT_EQ(t.GetPixel(2, 1), Color::Red());
    // Reads past the edge use the nearest pixel, here (2, 1), the last one of a 3 by 2 texture.
    // Writes outside are dropped instead, as the next lines show.
    EXPECT_EQ(t.GetPixel(99, 99), Color::Red());  // clamped
    t.SetPixel(-1, 0, Color::White());            // ignored
    EXPECT_EQ(t.GetPixel(0, 0), Color::Black());
    // Two cells of four pixels make a side of 8, so x = 4 is the first pixel of the second cell.
    auto c = Texture::Checker(2, 4, Color::White(), Color::Black());
    EXPECT_EQ(c->Width(), 8);
    EXPECT_EQ(c->GetPixel(0, 0), Color::White());
    EXPECT_EQ(c->GetPixel(4, 0), Color::Black());
    std::string error;
    EXPECT_EQ(Texture::Load("/no/such/file.png", &error), nullptr);
    EXPECT_NE(error.find("/no/such/file.png"), std::string::npos);
}
