#pragma once
// Draws an engine's current frame offscreen (main camera, then UI and world texts) and writes it as a
// PNG of the given size: what --screenshot does at the end of a headless run.
#include <string>

namespace engine {
class Engine;
}

namespace app {

/// True when the PNG was written; otherwise `error` says why (no GL, unwritable path).
bool WriteScreenshot(engine::Engine& engine, const std::string& path, int width, int height,
                     std::string* error);

}  // namespace app
