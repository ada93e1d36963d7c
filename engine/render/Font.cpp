/*
 * Rasterises glyphs into one atlas texture and turns UTF-8 text into quads that sample it. Load
 * opens the face, reads its metrics and fills the atlas with printable ASCII; GetGlyph adds other
 * glyphs through Rasterise when they are first asked for. Measure, Layout and Wrap all take their
 * widths from GetGlyph, so even measuring text can change the atlas. Packing fills rows from the
 * bottom up and does not reuse a glyph's space.
 */
#include "engine/render/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr int kAtlasSize = 1024;
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

}  // namespace

// The caller must make sure that i is below s.size(), since the first byte is read unchecked. At
// least one byte is consumed per call, so loops over text end.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1, C3 & 1F gives 3, and (3
    // << 6) | 29 gives E9, the code point of é.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed; the next call decodes it afresh, so a
        // cut-off character does not swallow the one after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

Font::~Font() {
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, which would
    // leave this handle dangling.
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

std::unique_ptr<Font> Font::Load(const std::string& path, int pixelHeight, std::string* error) {
    std::unique_ptr<Font> font(new Font());
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        if (error) *error = "font \"" + path + "\": FreeType did not start";
        return nullptr;
    }
    // Stored at once so that the destructor frees the library if a later step returns early.
    font->_library = lib;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        if (error) *error = "font \"" + path + "\": not a readable font file";
        return nullptr;
    }
    font->_face = face;
    font->_pixelHeight = std::clamp(pixelHeight, 4, 256);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(font->_pixelHeight));
    // FreeType gives these metrics in 1/64 pixel for the size just set, so they must be read after
    // FT_Set_Pixel_Sizes. A height of 3584 means 56 pixels.
    font->_lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    font->_ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    // White with zero alpha: Rasterise then writes only the alpha byte, and texels outside glyphs
    // stay transparent.
    font->_atlas = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Color(1, 1, 1, 0));
    font->_atlas->name = "Glyphs " + path;
    font->_atlas->wrap = Texture::Wrap::Clamp;
    for (uint32_t c = 32; c < 127; ++c) font->Rasterise(c);
    return font;
}

Font* Font::Get(std::string_view name) {
    // Owns the fonts. The pointers in byName and those given to callers point into it, so entries
    // must not be erased while any are in use.
    static std::unordered_map<std::string, std::unique_ptr<Font>> loaded;
    static std::unordered_map<std::string, Font*> byName;  // every name asked for, fallbacks included
    std::string key(name.empty() ? "DejaVuSans" : name);
    auto it = byName.find(key);
    if (it != byName.end()) return it->second;
    std::string error;
    auto font = Load(std::string(kFontFolder) + key + ".ttf", 48, &error);
    Font* result = font.get();
    if (font) {
        loaded[key] = std::move(font);
    } else {
        Log::Error("Font \"" + key + "\": " + error + (key == "DejaVuSans" ? "" : "; using DejaVuSans"));
        // Only a name other than the default recurses, so a missing DejaVuSans ends in nullptr
        // instead of calling itself forever. The result is stored either way, and the file is not
        // tried again.
        result = key == "DejaVuSans" ? nullptr : Get("DejaVuSans");
    }
    byName[key] = result;
    return result;
}

const Font::Glyph* Font::Rasterise(uint32_t cp) {
    FT_Face face = static_cast<FT_Face>(_face);
    FT_UInt index = FT_Get_Char_Index(face, cp);
    // Index 0 is the font's missing-glyph shape. It is refused so that GetGlyph substitutes '?',
    // but accepted for '?' itself, which has no further replacement.
    if (index == 0 && cp != '?') return nullptr;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) return nullptr;
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // Starts a new row above the tallest glyph of this one. The spare pixel around glyphs keeps
    // filtered sampling from picking up a neighbour. With the pen at 1000, a glyph 30 wide gives
    // 1031, past 1024, and wraps.
    if (_penX + w + 1 >= kAtlasSize) {
        _penX = 1;
        _penY += _rowHeight + 1;
        _rowHeight = 0;
    }
    if (_penY + h + 1 >= kAtlasSize) {
        Log::Error("Font atlas is full; glyph " + std::to_string(cp) + " is not drawn");
        return nullptr;
    }
    // Copy the bitmap upside down: the atlas keeps its bottom row first, FreeType gives the top first.
    std::vector<uint8_t>& px = _atlas->MutablePixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With h = 10, bitmap row 0 lands on atlas row _penY + 9 and row 9 on _penY.
            int ax = _penX + x, ay = _penY + (h - 1 - y);
            px[(static_cast<size_t>(ay) * kAtlasSize + ax) * 4 + 3] = bm.buffer[y * bm.pitch + x];
        }
    _atlas->MarkChanged();
    Glyph g;
    g.size = Vector2(static_cast<float>(w), static_cast<float>(h));
    g.bearing = Vector2(static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top));
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.uvMin = Vector2(static_cast<float>(_penX) / kAtlasSize, static_cast<float>(_penY) / kAtlasSize);
    g.uvMax = Vector2(static_cast<float>(_penX + w) / kAtlasSize, static_cast<float>(_penY + h) / kAtlasSize);
    _penX += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    // Glyphs without a bitmap, such as the space, are stored too, because their advance is still
    // needed.
    return &(_glyphs[cp] = g);
}

// The returned reference survives later insertions, since unordered_map does not move its elements
// when it grows.
const Font::Glyph& Font::GetGlyph(uint32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    if (const Glyph* g = Rasterise(cp)) return *g;
    // Remember the replacement under this code point so the lookup is not repeated.
    Glyph replacement = GetGlyph('?');
    return _glyphs[cp] = replacement;
}

// Lines are counted as newlines plus one, so empty text is one line high and "a\n" is two. Layout
// splits text the same way, which keeps its lines inside this box.
Vector2 Font::Measure(std::string_view text) {
    float width = 0.0f, line = 0.0f;
    int lines = 1;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            width = std::max(width, line);
            line = 0.0f;
            ++lines;
            continue;
        }
        line += GetGlyph(cp).advance;
    }
    width = std::max(width, line);
    return {width, _lineHeight * static_cast<float>(lines)};
}

Vector2 Font::Layout(std::string_view text, float alignX, float alignY, std::vector<Quad>& out) {
    Vector2 box = Measure(text);
    float top = box.y * (1.0f - alignY);
    // The first baseline sits one ascender below the box's top.
    float baseline = top - _ascender;
    size_t lineStart = 0;
    // The test includes text.size() so that a trailing newline still yields its empty last line;
    // after that line lineStart is size + 1 and the loop ends.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // Aligns each line within the box as well as the box on the anchor. For a box 100 wide, a
        // line of 60 and alignX 0.5, the pen starts at -50 + 20 = -30, which centres the line.
        float pen = -box.x * alignX + (box.x - Measure(line).x) * alignX;
        for (size_t i = 0; i < line.size();) {
            const Glyph& g = GetGlyph(NextCodePoint(line, i));
            if (g.size.x > 0.0f && g.size.y > 0.0f) {
                Quad q;
                q.min = Vector2(std::round(pen + g.bearing.x), baseline + g.bearing.y - g.size.y);
                q.max = q.min + g.size;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                out.push_back(q);
            }
            pen += g.advance;
        }
        baseline -= _lineHeight;
        lineStart = lineEnd + 1;
    }
    return box;
}

// The text must not be a view of out, which is cleared before the text is read. Runs of spaces
// survive within a line because the gap between two spaces counts as an empty word.
void Font::Wrap(std::string_view text, float maxWidth, std::string& out) {
    out.clear();
    const float space = GetGlyph(' ').advance;
    float line = 0.0f;  // width of the line being built, pixels
    bool lineEmpty = true;
    for (size_t start = 0;;) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(start, end - start);
        const float width = Measure(word).x;
        // A word at the start of a line is not moved down, however wide, so no blank line appears
        // before it. With maxWidth 100, a space of 10 and words of 60 and 40, the sum is 110 and
        // the second word starts a new line.
        if (!lineEmpty && line + space + width > maxWidth) {
            out += '\n';
            line = 0.0f;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            line += space;
        }
        out += word;
        line += width;
        lineEmpty = false;
        if (end >= text.size()) break;
        if (text[end] == '\n') {
            out += '\n';
            line = 0.0f;
            lineEmpty = true;
        }
        start = end + 1;
    }
}

}  // namespace engine
