#pragma once
// Draws an engine without showing anything: a hidden SDL window supplies the GL context (with
// SDL_VIDEODRIVER=offscreen no display is needed), frames go into an OffscreenTarget of the given
// size and can be read back or written as PNG.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/gl/GLRenderer.h"
#include "engine/backends/gl/OffscreenTarget.h"
#include "engine/backends/sdl/SdlWindow.h"

namespace engine {

class Engine;

class OffscreenRenderer {
public:
    OffscreenRenderer() = default;
    ~OffscreenRenderer();

    /// Starts GL and makes a `width` x `height` pixel target; false (and `error` set) on failure.
    bool Open(int width = 540, int height = 960, std::string* error = nullptr, bool preferGLES = false);
    /// True when the context is OpenGL ES.
    bool IsGLES() const { return _window.IsGLES(); }
    void Close();

    /// Draws the engine's main camera into the target.
    void Render(Engine& engine);
    /// Reads the last frame (RGBA, bottom row first).
    void Read(std::vector<uint8_t>& rgba);
    /// Draws and writes a PNG of the target's size.
    bool SaveScreenshot(Engine& engine, const std::string& path, std::string* error = nullptr);

    GLRenderer& Renderer() { return _renderer; }
    /// The hidden window holding the GL context (overlays that draw with SDL attach to it).
    SdlWindow& Window() { return _window; }
    int Width() const { return _target.Width(); }
    int Height() const { return _target.Height(); }

private:
    SdlWindow _window;
    GLRenderer _renderer;
    OffscreenTarget _target;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
