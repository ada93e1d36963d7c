/*
 * Checks blend shapes on a skinned mesh and the layout, measuring and wrapping of text. A
 * SkinnedMeshRenderer adds weighted vertex offsets to its base mesh and hands out the result
 * through BakedMesh, whose version tells whether it was baked again. The font tests ask Font::Get
 * for a font and check relations between measured sizes, since exact glyph sizes depend on the
 * font.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/geometry/ProceduralMeshes.h"
#include "engine/render/Font.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(SkinnedMeshRendererTest, WeightsMorphVerticesAndBadInputIsRefused) {
    Engine engine;
    auto* r = engine.CreateObject("Gate")->AddComponent<SkinnedMeshRenderer>();
    // A box of size 2 is centred on the origin and reaches y = 1, the height that the weights
    // below scale down.
    r->mesh = MakeBox(Vector3(2.0f));
    BlendShape thin;
    thin.name = "Thin";
    // One offset is needed for each vertex, in vertex order. A top vertex at y = 1 gets -0.5 and a
    // bottom one +0.5.
    for (const Vector3& v : r->mesh->vertices)
        thin.deltaVertices.push_back(Vector3(0, -v.y * 0.5f, 0));  // halves the height
    ASSERT_EQ(r->AddBlendShape(thin), 0);
    EXPECT_EQ(r->GetBlendShapeIndex("Thin"), 0);
    EXPECT_EQ(r->GetBlendShapeIndex("Fat"), -1);

    Vector3 lo, hi;
    r->BakedMesh().Bounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.y, 1.0f);
    uint64_t v0 = r->BakedMesh().Version();
    r->SetBlendShapeWeight(0, 100.0f);
    r->BakedMesh().Bounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.y, 0.5f);
    EXPECT_NE(r->BakedMesh().Version(), v0);
    // Weights are percentages: at 50 the top moves by half of -0.5, from 1 to 0.75. The result is
    // worked out from the base mesh, not from the previous bake at 100.
    r->SetBlendShapeWeight(0, 50.0f);
    r->BakedMesh().Bounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.y, 0.75f);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 50.0f);
    // The shared base mesh is untouched.
    r->mesh->Bounds(lo, hi);
    EXPECT_FLOAT_EQ(hi.y, 1.0f);
    // An unchanged weight does not rebake.
    uint64_t v1 = r->BakedMesh().Version();
    r->SetBlendShapeWeight(0, 50.0f);
    EXPECT_EQ(r->BakedMesh().Version(), v1);

    LogCapture log;
    r->SetBlendShapeWeight(3, 10.0f);
    EXPECT_TRUE(log.Contains("no blend shape 3"));
    BlendShape wrong;
    wrong.name = "Wrong";
    // Three offsets do not match the box's vertex count, so the shape is refused with -1 and named
    // in the log.
    wrong.deltaVertices.resize(3);
    EXPECT_EQ(r->AddBlendShape(wrong), -1);
    EXPECT_TRUE(log.Contains("\"Wrong\""));
}

TEST(FontTest, LaysOutAlignedLinesAndMeasures) {
    Font* font = Font::Get("DejaVuSans");
    ASSERT_NE(font, nullptr);
    Vector2 one = font->Measure("X6");
    // The second line is the wider one, so it sets the width, while the height is simply two
    // lines.
    Vector2 two = font->Measure("X6\nX66");
    EXPECT_GT(one.x, 0.0f);
    EXPECT_GT(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, 2.0f * one.y);

    std::vector<Font::Quad> quads;
    Vector2 box = font->Layout("X6", 0.5f, 0.5f, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_LT(quads[0].max.x, quads[1].max.x);
    // Centred: the glyphs straddle the anchor.
    EXPECT_LT(quads[0].min.x, 0.0f);
    EXPECT_GT(quads[1].max.x, 0.0f);
    // The sum is zero when the glyph edges lie evenly around the anchor. The slack of a fifth of
    // the width is there because the drawn shapes need not be exactly symmetric.
    EXPECT_NEAR(quads[0].min.x + quads[1].max.x, 0.0f, box.x * 0.2f);
    quads.clear();
    font->Layout("X", 0.0f, 0.0f, quads);  // bottom-left anchor: everything up and to the right
    EXPECT_GE(quads[0].min.x, 0.0f);
    EXPECT_GT(quads[0].min.y, 0.0f);

    // The atlas holds coverage in alpha where a glyph was drawn.
    const Font::Glyph& g = font->GetGlyph('X');
    const Texture& atlas = *font->Atlas();
    // Texture coordinates run from 0 to 1, so the middle of the glyph's rectangle times the atlas
    // size gives a pixel.
    int cx = int((g.uvMin.x + g.uvMax.x) * 0.5f * atlas.Width());
    int cy = int((g.uvMin.y + g.uvMax.y) * 0.5f * atlas.Height());
    EXPECT_GT(atlas.GetPixel(cx, cy).a, 0.5f);  // the middle of an X is inked

    // Non-ASCII text: the multiplication sign is added on demand; broken UTF-8 reads as '?'.
    EXPECT_GT(font->GetGlyph(0x00D7).advance, 0.0f);
    // 0xC3 opens a two-byte sequence, and here the second byte is absent.
    std::string broken = "\xC3";
    size_t i = 0;
    EXPECT_EQ(NextCodePoint(broken, i), uint32_t('?'));
    std::string times = "\xC3\x97";
    i = 0;
    EXPECT_EQ(NextCodePoint(times, i), 0x00D7u);
    // The index has moved past both bytes, ready for the next character.
    EXPECT_EQ(i, 2u);
}

TEST(FontTest, WrapsBetweenWordsToFitAWidth) {
    Font* font = Font::Get("DejaVuSans");
    ASSERT_NE(font, nullptr);
    const std::string text = "Would you like to watch an Ad for 250 Diamonds?";
    const float full = font->Measure(text).x;
    std::string out;
    font->Wrap(text, full, out);
    EXPECT_EQ(out, text) << "it fits as it is";
    for (float fraction : {0.6f, 0.35f}) {
        const float width = full * fraction;
        font->Wrap(text, width, out);
        size_t lines = 1, start = 0;
        // The loop runs one step past the last character so that the final line, which has no
        // break after it, is checked like the others.
        for (size_t i = 0; i <= out.size(); ++i) {
            if (i < out.size() && out[i] != '\n') continue;
            std::string_view line(out.data() + start, i - start);
            EXPECT_LE(font->Measure(line).x, width) << line;
            EXPECT_NE(line.front(), ' ');
            EXPECT_NE(line.back(), ' ');
            if (i < out.size()) ++lines;
            start = i + 1;
        }
        // At 0.6 of the full width the text needs at least two lines, and at 0.35 at least three
        // (1 / 0.35 is about 2.9). Matching those minimums shows that the wrapping wastes no line.
        EXPECT_EQ(lines, fraction > 0.5f ? 2u : 3u) << out;
        std::string joined = out;
        for (char& c : joined)
            if (c == '\n') c = ' ';
        EXPECT_EQ(joined, text) << "only spaces become breaks";
    }
    // Authored breaks stay; a word too wide for any line keeps a line of its own.
    font->Wrap("Level\ncomplete", 1e6f, out);
    EXPECT_EQ(out, "Level\ncomplete");
    // The limit is the width of the first four letters, so the long word cannot fit. It is neither
    // split nor joined with its neighbours.
    font->Wrap("a Unbreakable b", font->Measure("Unbr").x, out);
    EXPECT_EQ(out, "a\nUnbreakable\nb");
}

TEST(FontTest, UnknownFontFallsBackWithOneMessage) {
    LogCapture log;
    Font* a = Font::Get("NoSuchFontAnywhere");
    // The second request returns the same fallback font and adds no further message, so text drawn
    // every frame would not flood the log.
    Font* b = Font::Get("NoSuchFontAnywhere");
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(log.Count("NoSuchFontAnywhere"), 1);
}
