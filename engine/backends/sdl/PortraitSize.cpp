/*
 * Chooses a window size in display points, keeping the requested one if it fits, else deriving
 * width from height.
 */
#include "engine/backends/sdl/PortraitSize.h"

#include <algorithm>
#include <cmath>

namespace engine {

PortraitSize ChoosePortraitSize(int usableWidth, int usableHeight, PortraitSize asked, float aspect) {
    const int roomWidth = usableWidth;
    const int roomHeight = usableHeight - kWindowFramePoints;
    if (asked.width >= kSmallestPortrait.width && asked.height >= kSmallestPortrait.height &&
        asked.width <= roomWidth && asked.height <= roomHeight)
        return asked;
    if (aspect <= 0.0f) aspect = 9.0f / 16.0f;
    // The tighter side decides: 1920 x 1080 leaves 1016 points of height, under the 3413 its width
    // allows, so 572 x 1016.
    int height = std::min(roomHeight, static_cast<int>(std::floor(static_cast<float>(roomWidth) / aspect)));
    height = std::max(height, kSmallestPortrait.height);
    const int width = static_cast<int>(std::lround(static_cast<float>(height) * aspect));
    return {width, height};
}

}  // namespace engine
