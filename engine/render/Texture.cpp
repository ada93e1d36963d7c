/*
 * Builds RGBA images in memory from a plain colour, an image file or a checker pattern, and reads
 * and writes single pixels. Load and Checker let the constructor size the buffer and then
 * overwrite its fill. Pixel (x, y) starts at byte (y * width + x) * 4, with y counted up from the
 * bottom row.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {
namespace {

uint8_t ToByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

uint64_t Texture::NextVersion() {
    static std::atomic<uint64_t> counter{0};
    // Atomic, so textures made on different threads still get different versions; the first one
    // handed out is 1.
    return ++counter;
}

Texture::Texture(int width, int height, const Color& fill)
    : _width(std::max(1, width)), _height(std::max(1, height)) {
    const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    const size_t bytes = static_cast<size_t>(_width) * _height * 4;
    // Four equal bytes, as in opaque white, need no pixel pattern, so one assign fills the buffer.
    if (px[0] == px[1] && px[1] == px[2] && px[2] == px[3]) {
        _pixels.assign(bytes, px[0]);
        return;
    }
    // One pixel, then the filled part copied onto what follows, doubling each time.
    _pixels.resize(bytes);
    std::memcpy(_pixels.data(), px, 4);
    // For 3 pixels (12 bytes) this copies 4 bytes, then min(8, 4) = 4; the min keeps the last copy
    // inside the buffer.
    for (size_t done = 4; done < bytes; done *= 2)
        std::memcpy(_pixels.data() + done, _pixels.data(), std::min(done, bytes - done));
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds, which the row size below relies on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error)
            *error =
                "texture \"" + path + "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h);
    size_t row = static_cast<size_t>(w) * 4;
    // Files store the top row first; we keep the bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(tex->_pixels.data() + static_cast<size_t>(h - 1 - y) * row,
                    data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    size_t slash = path.find_last_of('/');
    tex->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return tex;
}

std::shared_ptr<Texture> Texture::Checker(int cells, int cellPixels, const Color& a, const Color& b) {
    cells = std::max(1, cells);
    cellPixels = std::max(1, cellPixels);
    auto tex = std::make_shared<Texture>(cells * cellPixels, cells * cellPixels);
    for (int y = 0; y < tex->Height(); ++y)
        for (int x = 0; x < tex->Width(); ++x)
            tex->SetPixel(x, y, ((x / cellPixels + y / cellPixels) % 2 == 0) ? a : b);
    tex->name = "Checker";
    return tex;
}

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    // Writes outside the image are dropped, whereas GetPixel clamps to the nearest edge pixel.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

}  // namespace engine
