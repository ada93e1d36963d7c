#pragma once
// Fonts named by content path ("fonts/DejaVuSans-Bold.ttf"), loaded once for the whole run.
#include <string_view>

namespace engine {

class Font;

/// The font at a content path, read through the current AssetStore; an empty path, or one that
/// cannot be read (logged once), gives the default DejaVuSans. nullptr only when no font is readable.
Font* LoadFont(std::string_view contentPath);

}  // namespace engine
