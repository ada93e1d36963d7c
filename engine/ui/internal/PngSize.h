#pragma once
// Reads the pixel size of a PNG file from its header, without decoding the picture; the UI needs
// sprite sizes headless, where no texture is ever loaded.
#include <string>

#include "engine/core/Math.h"

namespace engine {

/// Width and height in pixels of the PNG file at `file`; false when it cannot be read or is no PNG.
bool ReadPngSize(const std::string& file, Vector2& size);

}  // namespace engine
