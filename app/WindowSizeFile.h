#pragma once
// Where the game window's size is remembered between runs: a small JSON file beside the save file
// ({"width": 600, "height": 1066}, screen points). A save kept in memory remembers nothing.
#include <string>

#include "engine/backends/sdl/PortraitSize.h"

namespace app {

/// The file beside `savePath` ("" for an in-memory save).
std::string WindowSizePath(const std::string& savePath);
/// The size written there last; {0, 0} when there is none or it does not read.
engine::PortraitSize ReadWindowSize(const std::string& path);
/// Writes the size; false (with `error` set) when the file cannot be written.
bool WriteWindowSize(const std::string& path, engine::PortraitSize size, std::string* error = nullptr);

}  // namespace app
