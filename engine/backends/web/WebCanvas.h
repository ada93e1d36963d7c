#pragma once
// The page's canvas as the game's screen (web build): a WebGL 2 context on it, and the page's input
// fed to the engine. Touches are fingers 1, 2, ... (each new touch takes the lowest free index, so the
// game sees small stable numbers whatever identifiers the browser uses); the mouse's left button is
// finger 0 as on the desktop. Keys reach the game by the engine's names. The page lays the canvas
// out (its CSS size); the drawing buffer follows that size times the ratio the caller asks for. The
// page losing focus or being hidden is a focus loss for the engine. The browser may take the WebGL
// context away (a phone short of memory, a tab long in the background) and give it back later; the
// canvas says so, and the drawing must start again from nothing on the restored context.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class TouchInput;

/// Someone who sees the canvas's input before the game (the inspector's overlay); each call returns
/// true to keep the event from the game. Pointers are in CSS pixels from the canvas's top-left, finger
/// 0 the mouse and 1 up the touches; keys by the engine's names.
class CanvasInputFilter {
public:
    enum Phase { Down = 0, Move = 1, Up = 2 };
    virtual ~CanvasInputFilter() = default;
    virtual bool Pointer(int phase, int finger, float cssX, float cssY) = 0;
    virtual bool Key(const std::string& engineName, bool down) = 0;
    /// Typed text (UTF-8), which the game itself never reads.
    virtual void Text(const char* utf8) = 0;
};

class WebCanvas {
public:
    WebCanvas() = default;
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    /// Makes a WebGL 2 context on the canvas `selector` ("#canvas") current; FollowPageSize then lays
    /// out its drawing buffer. False (and `error`) when the browser has no WebGL 2.
    bool Open(const std::string& selector, std::string* error = nullptr);
    /// Starts feeding the canvas's touches, mouse and the page's keys and focus to `engine`.
    void Attach(Engine& engine, TouchInput& input);
    /// Stops the input callbacks and drops the context.
    void Close();
    /// Shows the input to `filter` first from now on (nullptr: to the game alone).
    void SetInputFilter(CanvasInputFilter* filter);

    /// Matches the drawing buffer to the canvas's CSS size times `pixelsPerCssPixel` and tells the
    /// touch input the new size; call once per frame. True when the size changed.
    bool FollowPageSize(float pixelsPerCssPixel);
    /// The screen's device pixels per CSS pixel (3 on many phones).
    static float DevicePixelRatio();
    /// The drawing buffer's pixels per CSS pixel as last laid out.
    float PixelRatio() const { return _ratio; }

    /// True from the moment the browser took the context away until it gives it back.
    bool ContextLost() const { return _contextLost; }
    /// True once after each restore of the context, to rebuild on it.
    bool TakeRestored();
    int ContextLosses() const { return _losses; }
    int ContextRestores() const { return _restores; }
    /// The drawing buffer's size in pixels.
    Vector2 DrawableSize() const { return _size; }
    /// The canvas's size on the page in CSS pixels, as last laid out.
    Vector2 CssSize() const { return _cssSize; }

    /// The engine's key name for a DOM key code ("ShiftLeft" -> "LeftShift", "KeyS" -> "S"), or ""
    /// for keys the engine has no name for.
    static std::string EngineKeyName(const std::string& domCode);

    // Called by the page's event callbacks.
    void Touch(int phase, long identifier, float cssX, float cssY);
    void Mouse(int phase, int button, float cssX, float cssY);
    void MouseLeave();
    void Key(const char* domCode, bool down, bool repeat);
    void Focus(bool hasFocus);
    void LoseContext();
    void RestoreContext();

private:
    Vector2 ToPixels(float cssX, float cssY) const;  // CSS pixels (top-left) to drawable (bottom-left)

    static constexpr int kMaxTouches = 10;
    std::string _selector;
    long _touchIds[kMaxTouches + 1] = {};  // browser identifier of finger i (1..kMaxTouches)
    bool _touchDown[kMaxTouches + 1] = {};
    Engine* _engine = nullptr;
    TouchInput* _input = nullptr;
    CanvasInputFilter* _filter = nullptr;
    float _mouseX = 0.0f, _mouseY = 0.0f;  // CSS pixels, the mouse's last place on the canvas
    int _context = 0;
    Vector2 _size{0.0f};
    Vector2 _cssSize{1.0f};
    float _ratio = 1.0f;
    bool _hasFocus = true;
    bool _contextLost = false;
    bool _restorePending = false;
    int _losses = 0, _restores = 0;
};

}  // namespace engine
