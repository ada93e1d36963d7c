/*
 * Opens an offscreen renderer, lays the UI over it and saves one picture.
 */
#include "app/Screenshot.h"

#include "app/LeakCheck.h"
#include "engine/backends/OffscreenRenderer.h"
#include "engine/backends/gl/UIOverlay.h"
#include "engine/core/Engine.h"

namespace app {

bool WriteScreenshot(engine::Engine& engine, const std::string& path, int width, int height,
                     std::string* error) {
    engine::OffscreenRenderer renderer;
    if (!renderer.Open(width, height, error)) return false;
    engine::UIOverlay ui;
    renderer.Renderer().AddOverlay(&ui);
    bool ok = renderer.SaveScreenshot(engine, path, error);
    // The overlay is a local destroyed before the renderer, which must not keep a pointer to it.
    renderer.Renderer().RemoveOverlay(&ui);
    CheckLeaksWhileDriverLoaded();
    return ok;
}

}  // namespace app
