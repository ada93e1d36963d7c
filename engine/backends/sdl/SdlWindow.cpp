/*
 * Holds an SDL window and its GL context, and turns SDL's event queue into calls on an input sink
 * and the engine. A failed Open gives back what it acquired through Close, which the destructor
 * runs too. While running, PumpEvents drains the queue, offering events to an optional filter
 * before handling them, and Swap shows the drawn frame. Pointer positions reach the sink in
 * drawable pixels with y counted from the bottom.
 */
#include "engine/backends/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstring>

#include "engine/backends/sdl/PortraitSize.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SdlWindow::SdlWindow() = default;
SdlWindow::~SdlWindow() {
    Close();
}

bool SdlWindow::Open(const WindowSettings& settings, std::string* error) {
    if (_window) return true;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // real fingers stay fingers, the mouse stays the mouse
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("window: SDL video did not start: ") + SDL_GetError();
        return false;
    }
    // Set as soon as the subsystem starts, so that Close on the later failure paths gives back
    // this one start.
    _ownsVideo = true;
    // Without a display SDL falls back to its offscreen driver (or the dummy one), and a window meant to
    // be seen would run where nobody sees it; those drivers serve only windows that ask for them.
    _noDisplay = false;
    if (const char* chosen = SDL_GetCurrentVideoDriver();
        !settings.hidden && chosen &&
        (std::strcmp(chosen, "offscreen") == 0 || std::strcmp(chosen, "dummy") == 0)) {
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // SDL_GetHint also reads the SDL_VIDEODRIVER environment variable: with "offscreen"
        // requested there, that driver is accepted and opening goes on; with nothing requested,
        // opening ends as having no display.
        if (!asked || !SDL_strcasestr(asked, chosen)) {
            _noDisplay = true;
            if (error) *error = "window: no display found (SDL found no X11, Wayland or console display)";
            Close();
            return false;
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    int w = settings.width > 0 ? settings.width : 540, h = settings.height > 0 ? settings.height : 960;
    SDL_Rect usable;
    if (settings.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Passes the raw settings rather than w and h, so an unset size of 0 x 0 gets the largest
        // portrait that fits instead of the 540 x 960 fallback.
        const PortraitSize size = ChoosePortraitSize(usable.w, usable.h, {settings.width, settings.height});
        w = size.width;
        h = size.height;
    }

    // On X11, EGL gives a context sooner than GLX, for which SDL first makes and drops a context of
    // its own (30 ms under software GL); GLX stays for a system without EGL. A hint set in the
    // environment wins over this one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool x11 = driver && std::strcmp(driver, "x11") == 0;
    if (x11) SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // On X11 this makes up to four tries, both profiles under EGL and then both under GLX;
    // elsewhere there is one pass of two. The first context made ends both loops.
    for (int pass = 0; pass < (x11 ? 2 : 1) && !_context; ++pass) {
        if (pass == 1) {
            SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
            SDL_GL_UnloadLibrary();
        }
        // Desktop GL 3.3 core first (unless ES is preferred); the other where that is all there is.
        for (int attempt = 0; attempt < 2 && !_context; ++attempt) {
            // Without preferGLES the two tries give false, then true (core, then ES); with it they
            // give true, then false.
            bool es = (attempt == 1) != settings.preferGLES;
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                                es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            // GL attributes affect windows created after they are set, so each try makes its own
            // window and a failed context takes that window with it.
            _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       w, h, flags);
            if (!_window) continue;
            _context = SDL_GL_CreateContext(_window);
            if (!_context) {
                SDL_DestroyWindow(_window);
                _window = nullptr;
                continue;
            }
            _es = es;
        }
    }
    if (!_context) {
        // The message is built before Close, whose own SDL calls could replace the error text.
        if (error) *error = std::string("window: no OpenGL 3.3 or ES 3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    // epoxy reads the current context and returns ten times the major version plus the minor: 3.3
    // gives 33, and ES 3.0 gives 30, the lowest accepted.
    if (epoxy_gl_version() < 30) {
        if (error) *error = "window: the GL context reports version " + std::to_string(epoxy_gl_version());
        Close();
        return false;
    }
    return true;
}

void SdlWindow::Close() {
    // The context goes before its window. Clearing the pointers and _ownsVideo makes a repeated
    // Close do nothing and lets Open start over.
    if (_context) {
        MakeCurrent();
        SDL_GL_DeleteContext(_context);
    }
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _ownsVideo = false;
}

Vector2 SdlWindow::DrawableSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 SdlWindow::WindowSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GetWindowSize(_window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// Scales window points to drawable pixels and flips y: in a 400 x 800 window with an 800 x 1600
// drawable, (100, 200) becomes (200, 1200).
Vector2 SdlWindow::ToPixels(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    Vector2 d = DrawableSize();
    float sx = d.x / static_cast<float>(ww > 0 ? ww : 1), sy = d.y / static_cast<float>(wh > 0 ? wh : 1);
    return {x * sx, d.y - y * sy};
}

bool SdlWindow::PumpEvents(Engine& engine) {
    bool keepRunning = true;
    SDL_Event e;
    Vector2 size = DrawableSize();
    while (SDL_PollEvent(&e)) {
        const bool taken = _filter && _filter(e);
        // Quit and window events go on even when the filter takes them, so that closing, focus and
        // resizing are still handled.
        if (taken && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine.NotifyFocusChanged(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.NotifyFocusChanged(false);
                if (e.window.event == SDL_WINDOWEVENT_LEAVE && _sink) _sink->MouseLeave();
                // The drawable size is asked for afresh because the event carries window points.
                // One resize can raise both events, so Resized may repeat a size.
                if ((e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                     e.window.event == SDL_WINDOWEVENT_RESIZED) &&
                    _sink)
                    _sink->Resized(DrawableSize());
                break;
            case SDL_MOUSEMOTION:
                if (_sink && e.motion.which != SDL_TOUCH_MOUSEID)
                    _sink->MouseMove(
                        ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events SDL makes from touches are skipped, as the finger cases deliver
                // those. Moving first puts the press at its own position even if no motion event
                // came before.
                if (_sink && e.button.which != SDL_TOUCH_MOUSEID) {
                    _sink->MouseMove(
                        ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                    int b = e.button.button == SDL_BUTTON_LEFT    ? 0
                            : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                  : 2;
                    _sink->MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            // On a 1080 x 1920 drawable, a touch at (0.25, 0.25) becomes (270, 1440). Finger ids
            // wrap at 64, so id 0 gives index 1 and id 65 gives index 2.
            case SDL_FINGERUP: {
                if (!_sink) break;
                // Touch positions come normalised 0..1 from the top-left.
                Vector2 p(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
                // Finger 0 is the mouse; touch fingers start at 1.
                int index = 1 + static_cast<int>(e.tfinger.fingerId % 64);
                if (e.type == SDL_FINGERDOWN)
                    _sink->FingerDown(index, p);
                else if (e.type == SDL_FINGERMOTION)
                    _sink->FingerMove(index, p);
                else
                    _sink->FingerUp(index, p);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (_sink && !e.key.repeat)
                    _sink->Key(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
    // Told after the queue is drained, so events behind the quit are still delivered and several
    // quits in one pump notify once.
    if (!keepRunning) engine.NotifyQuit();
    return keepRunning;
}

void SdlWindow::MakeCurrent() {
    if (_window && _context) SDL_GL_MakeCurrent(_window, _context);
}

void SdlWindow::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

bool SdlWindow::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Could not open \"" + url + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

bool SdlWindow::SetCursorVisible(bool visible) {
    // Asked before the video subsystem is up (headless runs), there is no cursor to hide.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    // SDL_ShowCursor returns the cursor's state, 0 or 1, and a negative number on failure, so
    // hiding it successfully also counts as true.
    return SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE) >= 0;
}

}  // namespace engine
