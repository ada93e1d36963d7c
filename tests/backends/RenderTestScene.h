#pragma once
// Shared set-up of the drawing tests: an offscreen renderer opened once for the whole test program
// (contexts are slow to make under software GL), and pixel sampling helpers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/OffscreenRenderer.h"
#include "engine/core/Color.h"

namespace testing_render {

/// The shared 540 x 960 renderer; nullptr (with the reason in `error`) when GL cannot start.
engine::OffscreenRenderer* SharedRenderer(std::string* error);

/// A frame read back from the renderer.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // bottom row first
    /// The pixel at (x, y), y measured from the top as in an image viewer.
    engine::Color At(int x, int yFromTop) const;
};

/// True when every channel of a and b differs by at most `tolerance` (0..1).
bool Near(const engine::Color& a, const engine::Color& b, float tolerance = 0.06f);
std::string Describe(const engine::Color& c);

}  // namespace testing_render
