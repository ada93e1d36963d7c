/*
 * Draws text placed in the world and then the screen-space UI on top of the frame. Draw asks the
 * UISystem for a draw list, turns its items into quads in the vertex and index lists of GLState,
 * and sends them off with DrawDynamic. World texts are depth tested against the scene, while UI
 * items are painted in list order. Those lists are shared by all kinds of item, so one batch must
 * be drawn before another kind is appended.
 */
#include "engine/backends/gl/UIOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/gl/GLState.h"
#include "engine/content/ContentPath.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/FontCache.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

// One buffer kept between calls to reuse its memory; each use overwrites the last.
std::vector<Font::Quad>& GlyphScratch() {
    static std::vector<Font::Quad> quads;
    return quads;
}

// Appends the glyph quads of `text` mapped by anchor + x * ax + y * ay (font pixels in, out anywhere).
void AppendText(gl::GLState& s, Font& font, std::string_view text, TextAlignment alignment,
                const Vector3& anchor, const Vector3& ax, const Vector3& ay, const Color& color) {
    auto& quads = GlyphScratch();
    quads.clear();
    font.Layout(text, HorizontalFraction(alignment), VerticalFraction(alignment), quads);
    for (const Font::Quad& q : quads) {
        // Indices are relative to the whole batch, so each glyph starts at the current vertex
        // count. This lets many glyphs go out in one draw.
        uint32_t b = static_cast<uint32_t>(s.vertices.size());
        auto at = [&](float x, float y) { return anchor + ax * x + ay * y; };
        s.vertices.push_back({at(q.min.x, q.min.y), {q.uvMin.x, q.uvMin.y}, color});
        s.vertices.push_back({at(q.min.x, q.max.y), {q.uvMin.x, q.uvMax.y}, color});
        s.vertices.push_back({at(q.max.x, q.min.y), {q.uvMax.x, q.uvMin.y}, color});
        s.vertices.push_back({at(q.max.x, q.max.y), {q.uvMax.x, q.uvMax.y}, color});
        s.indices.insert(s.indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
}

Vector3 To3(const Vector2& v) {
    return {v.x, v.y, 0.0f};
}

}  // namespace

// The result is stored whatever it is, so a path that gave nullptr is not loaded again. _key is a
// member so that lookups reuse its memory.
Font* UIOverlay::FontFor(std::string_view path) {
    _key.assign(path);
    auto it = _fonts.find(_key);
    if (it != _fonts.end()) return it->second;
    return _fonts[_key] = LoadFont(path);
}

Texture* UIOverlay::SpriteFor(std::string_view path) {
    _key.assign(path);
    auto it = _sprites.find(_key);
    if (it != _sprites.end()) return it->second.get();
    return (_sprites[_key] = LoadTexture(TexturePath{_key})).get();
}

void UIOverlay::Draw(GLRenderer& renderer, Engine& engine, int width, int height) {
    UISystem* ui = engine.GetSystem<UISystem>();
    if (!ui) return;
    ui->BuildDrawList(_list);
    gl::GLState& s = renderer.State();
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right: a half-transparent item
    // over an opaque pixel gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);

    // --- World texts, seen by the main camera, hidden behind nearer geometry ---------------------
    RenderWorld* world = engine.GetSystem<RenderWorld>();
    Camera* camera = world ? world->MainCamera() : nullptr;
    if (camera && !_list.worldTexts.empty()) {
        Matrix4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
        glEnable(GL_DEPTH_TEST);
        // Texts test depth but do not write it, so the clear parts of a glyph quad cannot hide
        // what is drawn later.
        glDepthMask(GL_FALSE);
        // Texts are grouped by font: one draw per font atlas.
        for (size_t i = 0; i < _list.worldTexts.size();) {
            Font* font = FontFor(_list.worldTexts[i].font);
            size_t j = i;
            // Only neighbours are joined: fonts A, A, B, A make three draws. The first item always
            // matches itself, so j moves past i and the outer loop ends even when the font is
            // nullptr.
            for (; j < _list.worldTexts.size() && FontFor(_list.worldTexts[j].font) == font; ++j) {
                const WorldTextItem& t = _list.worldTexts[j];
                if (!font || t.text.empty()) continue;
                // World units per font pixel: a height of 0.5 with a 50 pixel font gives 0.01. The
                // matrix axes below add the object's own rotation and scale.
                float k = t.height / static_cast<float>(font->PixelHeight());
                Vector3 origin(t.localToWorld[3]);
                // The text lies in the local x-y plane; it reads correctly seen from local -z.
                Vector3 ax = Vector3(t.localToWorld[0]) * k;
                Vector3 ay = Vector3(t.localToWorld[1]) * k;
                AppendText(s, *font, t.text, t.alignment, origin, ax, ay, t.color);
            }
            if (font)
                s.DrawDynamic(viewProj, gl::DynamicMode::Glyphs, s.Bind(font->Atlas().get(), s.whiteTexture),
                              Color::White());
            i = j;
        }
        glDepthMask(GL_TRUE);
    }

    // --- Screen-space UI, in list order ----------------------------------------------------------
    glDisable(GL_DEPTH_TEST);
    // One unit is one pixel, with the origin at the bottom left and y upwards.
    Matrix4 screen =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    // Opaque, untextured, square rectangles in a row go out as one draw of the colour-only program
    // without blending: nothing to sample and nothing to mix with what is below.
    bool solidPending = false;
    // Must run before anything else is appended or drawn. Otherwise the waiting rectangles would
    // go out with the next item's program and texture.
    auto flushSolid = [&] {
        if (!solidPending) return;
        glDisable(GL_BLEND);
        s.DrawDynamic(screen, gl::DynamicMode::Solid, s.whiteTexture, Color::White());
        glEnable(GL_BLEND);
        solidPending = false;
    };
    for (const UIDrawItem& item : _list.items) {
        if (item.color.a <= 0.0f) continue;
        const Vector2* c = item.corners;
        if (item.kind == UIDrawItem::Kind::Text) {
            flushSolid();
            Font* font = FontFor(item.font);
            if (!font || item.text.empty()) continue;
            // Corner 0 is the origin, corner 1 lies along x and corner 3 along y. The edges are
            // divided by their lengths below, so an empty rectangle is skipped.
            Vector2 xEdge = c[1] - c[0], yEdge = c[3] - c[0];
            float xl = glm::length(xEdge), yl = glm::length(yEdge);
            if (xl <= 0.0f || yl <= 0.0f) continue;
            float k = item.fontSize * item.pixelsPerUnit / static_cast<float>(font->PixelHeight());
            Vector2 anchor =
                c[0] + xEdge * HorizontalFraction(item.alignment) + yEdge * VerticalFraction(item.alignment);
            std::string_view text = item.text;
            if (item.wordWrap && k > 0.0f) {
                // The wrap width is converted to font pixels: 100 units at 2 pixels per unit and k
                // = 0.5 allow 400. The view then points into _wrapped, which must stay unchanged
                // until the text is appended.
                font->Wrap(text, item.size.x * item.pixelsPerUnit / k, _wrapped);
                text = _wrapped;
            }
            AppendText(s, *font, text, item.alignment, To3(anchor), To3(xEdge / xl * k), To3(yEdge / yl * k),
                       item.color);
            s.DrawDynamic(screen, gl::DynamicMode::Glyphs, s.Bind(font->Atlas().get(), s.whiteTexture),
                          Color::White());
            continue;
        }
        GLuint tex = s.whiteTexture;
        Vector2 q[4] = {c[0], c[1], c[2], c[3]};
        if (item.kind == UIDrawItem::Kind::Sprite && !item.sprite.empty()) {
            // If no texture comes back, the item is drawn as a plain rectangle in its colour.
            if (Texture* t = SpriteFor(item.sprite)) {
                tex = s.Bind(t, s.whiteTexture);
                if (item.preserveAspect && item.size.x > 0.0f && item.size.y > 0.0f) {
                    // Shrink the rectangle about its centre to the image's aspect ratio.
                    float imageAspect = static_cast<float>(t->Width()) / static_cast<float>(t->Height());
                    float rectAspect = item.size.x / item.size.y;
                    Vector2 centre = (c[0] + c[2]) * 0.5f;
                    // Only one side shrinks: a square image in a 200 x 100 rectangle has aspect 1
                    // against 2, so sx is 0.5, sy is 1 and the result is 100 x 100.
                    float sx = imageAspect < rectAspect ? imageAspect / rectAspect : 1.0f;
                    float sy = imageAspect < rectAspect ? 1.0f : rectAspect / imageAspect;
                    for (int i = 0; i < 4; ++i) {
                        Vector2 d = c[i] - centre;
                        Vector2 xa = (c[1] - c[0]) * 0.5f, ya = (c[3] - c[0]) * 0.5f;
                        // Expresses the corner in half edges from the centre, about -1 or 1 on
                        // each axis for a rectangle. Scaling these keeps a rotated rectangle's
                        // angle, and the small minimum avoids dividing by zero.
                        float fx = glm::dot(d, xa) / std::max(glm::dot(xa, xa), 1e-6f);
                        float fy = glm::dot(d, ya) / std::max(glm::dot(ya, ya), 1e-6f);
                        q[i] = centre + xa * (fx * sx) + ya * (fy * sy);
                    }
                }
            }
        }
        // Measured on the shrunken corners, so the rounding follows the rectangle that is really
        // drawn.
        Vector2 pixelSize(glm::length(q[1] - q[0]), glm::length(q[3] - q[0]));
        // Capped at half the shorter side: a radius of 30 on 100 x 40 pixels becomes 20.
        float radius =
            std::min(item.cornerRadius * item.pixelsPerUnit, std::min(pixelSize.x, pixelSize.y) * 0.5f);
        const bool solid = tex == s.whiteTexture && radius <= 0.0f && item.color.a >= 1.0f;
        if (!solid) flushSolid();
        uint32_t b = static_cast<uint32_t>(s.vertices.size());
        // Corners go in as 0, 3, 1, 2 to suit the index pattern used for glyphs.
        s.vertices.push_back({To3(q[0]), {0, 0}, item.color});
        s.vertices.push_back({To3(q[3]), {0, 1}, item.color});
        s.vertices.push_back({To3(q[1]), {1, 0}, item.color});
        s.vertices.push_back({To3(q[2]), {1, 1}, item.color});
        s.indices.insert(s.indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
        if (solid) {
            solidPending = true;
            continue;
        }
        // Size and radius are uniforms, so each of these rectangles needs its own draw.
        s.DrawDynamic(screen, gl::DynamicMode::RoundedRect, tex, Color::White(),
                      Vector4(pixelSize, radius, 0.0f));
    }
    // A run of solid rectangles at the end of the list has no later item to flush it.
    flushSolid();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine
