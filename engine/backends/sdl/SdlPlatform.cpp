/*
 * Each override updates the state kept on the Platform side first, then calls a static SdlWindow
 * function, ignoring its result.
 */
#include "engine/backends/sdl/SdlPlatform.h"

#include "engine/backends/sdl/SdlWindow.h"

namespace engine {

void SdlPlatform::OpenURL(const std::string& url) {
    _opened.push_back(url);
    SdlWindow::OpenURL(url);
}

void SdlPlatform::SetCursorVisible(bool visible) {
    Platform::SetCursorVisible(visible);
    SdlWindow::SetCursorVisible(visible);
}

}  // namespace engine
