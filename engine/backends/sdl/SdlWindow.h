#pragma once
// The game window on SDL2 with an OpenGL context: portrait 540 x 960 by default (or the largest
// portrait size the display has room for), resizable and high-DPI aware. Hidden windows serve headless runs
// (SDL_VIDEODRIVER=offscreen needs no display).
//
// PumpEvents feeds the engine: quit and focus go to the engine's notifications; mouse, touch fingers
// and keys go to an InputSink (the touch input system) when one is set.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Engine;

struct WindowSettings {
    std::string title = "Ballstream";
    int width = 540;  // logical size (screen points)
    int height = 960;
    /// Size the window to the display: width x height when both are set and fit it, else the largest
    /// 9:16 size that does (ChoosePortraitSize).
    bool fitDisplay = false;
    bool hidden = false;  // no visible window (offscreen drawing)
    bool resizable = true;
    bool vsync = true;
    bool preferGLES = false;  // ask for OpenGL ES 3.0 first (phones; tests of the ES shader path)
};

/// Receives input from the window; positions are drawable pixels from the bottom-left corner.
class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void MouseMove(const Vector2& /*pixels*/) {}
    virtual void MouseLeave() {}
    virtual void MouseButton(int /*button 0 left, 1 right, 2 middle*/, bool /*down*/) {}
    virtual void FingerDown(int /*index*/, const Vector2& /*pixels*/) {}
    virtual void FingerMove(int /*index*/, const Vector2& /*pixels*/) {}
    virtual void FingerUp(int /*index*/, const Vector2& /*pixels*/) {}
    /// A key by its SDL name ("Space", "Left Shift", "S").
    virtual void Key(const std::string& /*name*/, bool /*down*/) {}
    virtual void Resized(const Vector2& /*drawablePixels*/) {}
};

class SdlWindow {
public:
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Opens the window and its GL context (3.3 core, or ES 3 where only that exists) and loads GL.
    /// False (and `error` set) when SDL or GL cannot start.
    bool Open(const WindowSettings& settings, std::string* error = nullptr);
    void Close();
    bool IsOpen() const { return _window != nullptr; }
    /// True when the last Open failed because there is no display to show a window on (only SDL's
    /// offscreen or dummy driver started, and SDL_VIDEODRIVER did not ask for it).
    bool NoDisplayFound() const { return _noDisplay; }

    /// Handles pending events; false once the user asked to quit (the engine has been told).
    bool PumpEvents(Engine& engine);
    /// Shows the frame drawn into the window's framebuffer.
    void Swap();
    /// Makes this window's GL context the current one (several may exist in one process).
    void MakeCurrent();
    /// Size of the drawable surface in pixels (differs from the window size on high-DPI screens).
    Vector2 DrawableSize() const;
    /// The window's own size in screen points (what WindowSettings asks for).
    Vector2 WindowSize() const;
    /// True when the context is OpenGL ES rather than desktop GL.
    bool IsGLES() const { return _es; }

    void SetInputSink(InputSink* sink) { _sink = sink; }
    /// Sees every event before the window handles it; returning true keeps a mouse, touch or key
    /// event from the input sink (an overlay under the finger takes it). Quit and window events are
    /// handled either way.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { _filter = std::move(filter); }
    /// The SDL window and its GL context, for overlays that draw with SDL themselves.
    ::SDL_Window* Handle() const { return _window; }
    void* GLContext() const { return _context; }
    /// Opens a web address in the system browser; false when the system refused.
    static bool OpenURL(const std::string& url);
    /// Shows or hides the mouse cursor over SDL's windows; false when SDL refused.
    static bool SetCursorVisible(bool visible);

private:
    Vector2 ToPixels(float x, float y) const;  // window points (top-left) to drawable pixels (bottom-left)

    ::SDL_Window* _window = nullptr;
    void* _context = nullptr;
    InputSink* _sink = nullptr;
    std::function<bool(const SDL_Event&)> _filter;
    bool _es = false;
    bool _ownsVideo = false;
    bool _noDisplay = false;
};

}  // namespace engine
