/*
 * Opens one offscreen renderer on first use for the drawing tests to share, and turns the bytes
 * read back from it into colours they can compare and print.
 */
#include "RenderTestScene.h"

#include <cmath>
#include <cstdio>
#include <memory>

namespace testing_render {

engine::OffscreenRenderer* SharedRenderer(std::string* error) {
    static std::unique_ptr<engine::OffscreenRenderer> renderer;
    static std::string failure;
    static bool tried = false;
    // A failed opening is remembered as well: later calls return null with the same reason,
    // without trying again.
    if (!tried) {
        tried = true;
        renderer = std::make_unique<engine::OffscreenRenderer>();
        if (!renderer->Open(540, 960, &failure)) renderer.reset();
    }
    if (!renderer && error) *error = failure;
    return renderer.get();
}

engine::Color Frame::At(int x, int yFromTop) const {
    // Rows are stored bottom first: in a 960-row frame, yFromTop 0 reads row 959. Positions
    // outside the frame give the clear colour.
    int y = height - 1 - yFromTop;
    if (x < 0 || y < 0 || x >= width || y >= height) return engine::Color::Clear();
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return engine::Color::FromBytes(p[0], p[1], p[2], p[3]);
}

// Alpha is not compared.
bool Near(const engine::Color& a, const engine::Color& b, float t) {
    return std::fabs(a.r - b.r) <= t && std::fabs(a.g - b.g) <= t && std::fabs(a.b - b.b) <= t;
}

std::string Describe(const engine::Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", c.r, c.g, c.b, c.a);
    return buf;
}

}  // namespace testing_render
