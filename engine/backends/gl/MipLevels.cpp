#include "engine/backends/gl/MipLevels.h"

#include <algorithm>

namespace engine {

void HalveRgba(const uint8_t* src, int width, int height, std::vector<uint8_t>& out) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    out.resize(static_cast<size_t>(w) * h * 4);
    // A side of 1 cannot halve: that side's texel is used twice, so the mean is still over four.
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row0 = src + static_cast<size_t>(y * 2) * stride;
        const uint8_t* row1 = row0 + dy * stride;
        uint8_t* o = out.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const size_t a = static_cast<size_t>(x * 2) * 4, b = a + dx * 4;
            for (int c = 0; c < 4; ++c)
                o[x * 4 + c] =
                    static_cast<uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
    }
}

}  // namespace engine
