/*
 * Runs the scene renderer inside a hidden window's GL context, drawing into a pixel target it
 * owns. Open creates window, renderer and target in that order, and Close frees them in reverse.
 * Drawing and reading make the context current first, so other contexts may be used in between.
 */
#include "engine/backends/OffscreenRenderer.h"

#include <epoxy/gl.h>

namespace engine {

OffscreenRenderer::~OffscreenRenderer() {
    Close();
}

bool OffscreenRenderer::Open(int width, int height, std::string* error, bool preferGLES) {
    WindowSettings ws;
    ws.hidden = true;
    ws.resizable = false;
    ws.vsync = false;
    ws.width = width;
    ws.height = height;
    ws.preferGLES = preferGLES;
    if (!_window.Open(ws, error)) return false;
    // From here a window exists, so a failure goes through Close instead of just returning.
    if (!_renderer.Init(error) || !_target.Create(width, height, error)) {
        Close();
        return false;
    }
    return true;
}

void OffscreenRenderer::Close() {
    // Lets the destructor run after an explicit Close or a failed Open.
    if (!_window.IsOpen()) return;
    _window.MakeCurrent();
    _target.Release();
    _renderer.Shutdown();
    _window.Close();
}

void OffscreenRenderer::Render(Engine& engine) {
    if (!_renderer.IsReady()) return;
    _window.MakeCurrent();
    _target.Bind();
    _renderer.Render(engine, _target.Width(), _target.Height());
}

void OffscreenRenderer::Read(std::vector<uint8_t>& rgba) {
    if (!_renderer.IsReady()) {
        rgba.clear();
        return;
    }
    _window.MakeCurrent();
    _target.Read(rgba);
}

bool OffscreenRenderer::SaveScreenshot(Engine& engine, const std::string& path, std::string* error) {
    if (!_renderer.IsReady()) {
        if (error) *error = "screenshot \"" + path + "\": the offscreen renderer is not open";
        return false;
    }
    Render(engine);
    Read(_pixels);
    return GLRenderer::WritePng(path, _target.Width(), _target.Height(), _pixels, error);
}

}  // namespace engine
