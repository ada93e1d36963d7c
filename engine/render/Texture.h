#pragma once
// An RGBA image with 8 bits per channel, kept on the CPU; the renderer uploads it and re-uploads it
// when its version moves on. Rows are stored bottom row first, so texture coordinate v = 0 is the
// bottom of the image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Repeat, Clamp };

    std::string name;
    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;

    /// A texture of `width` x `height` pixels filled with `fill` (sizes below 1 become 1).
    Texture(int width, int height, const Color& fill = Color::White());

    /// Reads a PNG (or any format stb_image knows). On failure returns nullptr and sets `error`.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
    /// A two-colour checker of `cells` x `cells` squares, each `cellPixels` wide.
    static std::shared_ptr<Texture> Checker(int cells, int cellPixels, const Color& a, const Color& b);

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Row-major RGBA bytes, bottom row first.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    std::vector<uint8_t>& MutablePixels() { return _pixels; }

    /// The pixel at (x, y), y = 0 the bottom row; out-of-range coordinates are clamped.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);

    /// Moves on with every change; unique across textures (one shared counter).
    uint64_t Version() const { return _version; }
    void MarkChanged() { _version = NextVersion(); }

private:
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    static uint64_t NextVersion();
    uint64_t _version = NextVersion();
};

}  // namespace engine
