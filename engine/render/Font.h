#pragma once
// A font rasterised by FreeType into a glyph atlas (a white texture whose alpha is the glyph
// coverage), with the metrics to lay out text. Glyphs missing from the atlas are added on first use.
// Units: font pixels at the size the font was loaded with; callers scale to their own units.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Loads a TrueType file rasterised at `pixelHeight`; nullptr (and `error` set) on failure.
    static std::unique_ptr<Font> Load(const std::string& path, int pixelHeight = 48,
                                      std::string* error = nullptr);
    /// A font by name ("DejaVuSans", "DejaVuSans-Bold"), loaded once from the system's DejaVu folder;
    /// an unknown name logs once and falls back to DejaVuSans. nullptr only when no font is readable.
    static Font* Get(std::string_view name = "DejaVuSans");

    struct Glyph {
        Vector2 size{0.0f};                // bitmap size, pixels
        Vector2 bearing{0.0f};             // from the pen to the bitmap's top-left, pixels (y up)
        float advance = 0.0f;              // pen movement, pixels
        Vector2 uvMin{0.0f}, uvMax{0.0f};  // atlas rectangle; uvMax.y is the bitmap's top
    };
    /// The glyph of a code point (the replacement '?' when the font lacks it).
    const Glyph& GetGlyph(uint32_t codePoint);

    /// A laid-out glyph: a rectangle in font pixels, y up, relative to the text's anchor.
    struct Quad {
        Vector2 min, max;
        Vector2 uvMin, uvMax;
    };
    /// Lays out UTF-8 text (lines split at '\n'), placed so that the anchor sits at the fraction
    /// (`alignX`, `alignY`) of the text's box: (0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right.
    /// Appends to `out` and returns the box size in font pixels.
    Vector2 Layout(std::string_view text, float alignX, float alignY, std::vector<Quad>& out);
    /// Width and height of the text's box in font pixels.
    Vector2 Measure(std::string_view text);
    /// `text` with line breaks put between words (replacing a space) wherever a line would grow wider
    /// than `maxWidth` font pixels; a word wider on its own keeps a line of its own. Written to `out`,
    /// whose storage is reused.
    void Wrap(std::string_view text, float maxWidth, std::string& out);

    int PixelHeight() const { return _pixelHeight; }
    /// Distance between baselines, pixels.
    float LineHeight() const { return _lineHeight; }
    const std::shared_ptr<Texture>& Atlas() const { return _atlas; }

private:
    Font() = default;
    const Glyph* Rasterise(uint32_t codePoint);

    void* _library = nullptr;  // FT_Library
    void* _face = nullptr;     // FT_Face
    int _pixelHeight = 48;
    float _lineHeight = 48.0f;
    float _ascender = 36.0f;
    std::shared_ptr<Texture> _atlas;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    int _penX = 1, _penY = 1, _rowHeight = 0;  // atlas packing cursor (rows from the bottom)
};

/// Decodes the next code point of UTF-8 text at `i`, moving `i` past it; bad bytes read as '?'.
uint32_t NextCodePoint(std::string_view text, size_t& i);

}  // namespace engine
