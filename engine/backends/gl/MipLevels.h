#pragma once
// Mipmap levels made on the CPU. A software GL builds them with blits whose shaders it compiles on
// first use (about 150 ms for the font atlas on the first frame), and again for each new size class;
// a box filter here costs a few milliseconds and nothing up front.
#include <cstdint>
#include <vector>

namespace engine {

/// The next mip level of an RGBA8 image: each side halved (rounded down, at least 1), each texel the
/// mean of the 2 x 2 (or 2 x 1, 1 x 2) source texels it covers; `out` is resized to fit.
void HalveRgba(const uint8_t* src, int width, int height, std::vector<uint8_t>& out);

}  // namespace engine
