#include "engine/backends/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"
#include "engine/input/TouchInput.h"

namespace engine {

namespace {

// Shared by touch and mouse; it travels as a plain int through Touch() and Mouse().
enum Phase { Down = 0, Move = 1, Up = 2 };

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* canvas = static_cast<WebCanvas*>(user);
    // A cancelled touch also ends up as Up, so its finger is released when the browser takes the
    // touch over.
    int phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? Down : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Move : Up;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that merely rest on the screen; without this test a second
        // finger's start would be reported for the first one too.
        if (t.isChanged)
            canvas->Touch(phase, t.identifier, static_cast<float>(t.targetX), static_cast<float>(t.targetY));
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* canvas = static_cast<WebCanvas*>(user);
    if (type == EMSCRIPTEN_EVENT_MOUSELEAVE) {
        canvas->MouseLeave();
        return EM_FALSE;
    }
    int phase = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? Down : type == EMSCRIPTEN_EVENT_MOUSEUP ? Up : Move;
    canvas->Mouse(phase, e->button, static_cast<float>(e->targetX), static_cast<float>(e->targetY));
    // True stops the browser's default action for presses and releases; plain moves keep theirs.
    return phase != Move;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* canvas = static_cast<WebCanvas*>(user);
    // The code names the physical key, whatever the keyboard layout: "KeyQ" is the same place on
    // every board.
    canvas->Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN, e->repeat);
    return EM_FALSE;  // the page keeps its own keys (reload, developer tools)
}

EM_BOOL OnKeyPress(int, const EmscriptenKeyboardEvent* e, void* filter) {
    // Characters only: control keys and shortcuts come as key names through OnKey.
    const unsigned long c = e->charCode;
    if (c < 32 || c == 127 || e->ctrlKey || e->metaKey) return EM_FALSE;
    char utf8[5] = {};
    if (c < 0x80) {
        utf8[0] = static_cast<char>(c);
    } else if (c < 0x800) {
        utf8[0] = static_cast<char>(0xC0 | (c >> 6));
        utf8[1] = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        utf8[0] = static_cast<char>(0xE0 | (c >> 12));
        utf8[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8[0] = static_cast<char>(0xF0 | (c >> 18));
        utf8[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        utf8[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8[3] = static_cast<char>(0x80 | (c & 0x3F));
    }
    static_cast<CanvasInputFilter*>(filter)->Text(utf8);
    return EM_FALSE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebCanvas*>(user)->Focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    // Hiding a tab can bring both a blur and this event; Focus() lets only a change through.
    static_cast<WebCanvas*>(user)->Focus(!e->hidden);
    return EM_FALSE;
}

// Handled (the default prevented): only then does the browser restore the context later.
EM_BOOL OnContextLost(int, const void*, void* user) {
    static_cast<WebCanvas*>(user)->LoseContext();
    return EM_TRUE;
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
    static_cast<WebCanvas*>(user)->RestoreContext();
    return EM_TRUE;
}

}  // namespace

WebCanvas::~WebCanvas() {
    Close();
}

bool WebCanvas::Open(const std::string& selector, std::string* error) {
    _selector = selector;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    // Multisampling only for screens of large pixels: from 1.5 device pixels per CSS pixel up (every
    // phone) an edge's steps are too fine to see, and four samples a pixel cost a phone's fill rate.
    attrs.antialias = DevicePixelRatio() < 1.5f ? EM_TRUE : EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    // The browser may drop each frame's buffer once shown; keeping it costs a copy every frame.
    attrs.preserveDrawingBuffer = EM_FALSE;
    // The game uses WebGL 2 alone: enabling each extension the browser has cost a phone tens of
    // milliseconds at the start (and again on each restore).
    attrs.enableExtensionsByDefault = EM_FALSE;
    // The page asks for the context before its first paint (shell.html, with these same attributes),
    // so the browser's GPU side starts while the code downloads; a canvas keeps its first context, and
    // this call takes that one.
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(_selector.c_str(), &attrs);
    if (ctx <= 0) {
        if (error) *error = "web: no WebGL 2 context on " + _selector + " (code " + std::to_string(ctx) + ")";
        return false;
    }
    _context = static_cast<int>(ctx);
    emscripten_webgl_make_context_current(ctx);
    // Loss can come before the input is attached; it is watched from the start.
    emscripten_set_webglcontextlost_callback(_selector.c_str(), this, EM_TRUE,
                                             reinterpret_cast<em_webgl_context_callback>(OnContextLost));
    emscripten_set_webglcontextrestored_callback(
        _selector.c_str(), this, EM_TRUE, reinterpret_cast<em_webgl_context_callback>(OnContextRestored));
    return true;
}

void WebCanvas::Attach(Engine& engine, TouchInput& input) {
    _engine = &engine;
    _input = &input;
    const char* c = _selector.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    input.SetScreenSize(_size);
}

void WebCanvas::Close() {
    if (_input) {
        const char* c = _selector.c_str();
        emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseleave_callback(c, nullptr, EM_TRUE, nullptr);
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
        emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
    }
    _input = nullptr;
    _engine = nullptr;
    if (_context > 0) {
        emscripten_set_webglcontextlost_callback(_selector.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_webglcontextrestored_callback(_selector.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_webgl_destroy_context(_context);
    }
    _context = 0;
}

float WebCanvas::DevicePixelRatio() {
    return static_cast<float>(emscripten_get_device_pixel_ratio());
}

bool WebCanvas::TakeRestored() {
    if (!_restorePending) return false;
    _restorePending = false;
    return true;
}

void WebCanvas::LoseContext() {
    _contextLost = true;
    _restorePending = false;
    ++_losses;
}

void WebCanvas::RestoreContext() {
    _contextLost = false;
    _restorePending = true;
    ++_restores;
}

bool WebCanvas::FollowPageSize(float pixelsPerCssPixel) {
    double cssW = 0.0, cssH = 0.0;
    emscripten_get_element_css_size(_selector.c_str(), &cssW, &cssH);
    if (cssW < 1.0 || cssH < 1.0) return false;
    const double ratio = pixelsPerCssPixel > 0.0f ? pixelsPerCssPixel : 1.0;
    _ratio = static_cast<float>(ratio);
    int w = static_cast<int>(cssW * ratio + 0.5), h = static_cast<int>(cssH * ratio + 0.5);
    _cssSize = {static_cast<float>(cssW), static_cast<float>(cssH)};
    if (static_cast<int>(_size.x) == w && static_cast<int>(_size.y) == h) return false;
    emscripten_set_canvas_element_size(_selector.c_str(), w, h);
    _size = {static_cast<float>(w), static_cast<float>(h)};
    if (_input) _input->SetScreenSize(_size);
    return true;
}

Vector2 WebCanvas::ToPixels(float cssX, float cssY) const {
    float sx = _size.x / _cssSize.x, sy = _size.y / _cssSize.y;
    // CSS positions count down from the top, the engine's up from the bottom. With 360 x 640 CSS
    // pixels on a 720 x 1280 canvas, (100, 200) becomes (200, 1280 - 400) = (200, 880).
    return {cssX * sx, _size.y - cssY * sy};
}

void WebCanvas::SetInputFilter(CanvasInputFilter* filter) {
    _filter = filter;
    // Typed characters matter to the filter alone: the game reads keys by name.
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, filter, EM_TRUE,
                                     filter ? OnKeyPress : nullptr);
}

void WebCanvas::Touch(int phase, long identifier, float cssX, float cssY) {
    if (!_input) return;
    int finger = 0;
    for (int i = 1; i <= kMaxTouches && !finger; ++i)
        if (_touchDown[i] && _touchIds[i] == identifier) finger = i;
    Vector2 p = ToPixels(cssX, cssY);
    if (phase == Down) {
        if (finger) {  // a start for a touch we think is down: treat it as a move
            if (!(_filter && _filter->Pointer(Move, finger, cssX, cssY))) _input->InjectFingerMove(finger, p);
            return;
        }
        for (int i = 1; i <= kMaxTouches && !finger; ++i)
            if (!_touchDown[i]) finger = i;
        if (!finger) return;  // more touches than we track: ignored until one lifts
        _touchDown[finger] = true;
        _touchIds[finger] = identifier;
        if (!(_filter && _filter->Pointer(Down, finger, cssX, cssY))) _input->InjectFingerDown(finger, p);
    } else if (finger && phase == Move) {
        if (!(_filter && _filter->Pointer(Move, finger, cssX, cssY))) _input->InjectFingerMove(finger, p);
    } else if (finger) {
        _touchDown[finger] = false;
        if (!(_filter && _filter->Pointer(Up, finger, cssX, cssY))) _input->InjectFingerUp(finger, p);
    }
}

void WebCanvas::Mouse(int phase, int button, float cssX, float cssY) {
    if (!_input) return;
    _mouseX = cssX;
    _mouseY = cssY;
    if (_filter && (button == 0 || phase == Move) && _filter->Pointer(phase, 0, cssX, cssY)) return;
    _input->InjectMouseMove(ToPixels(cssX, cssY));
    if (phase == Move) return;
    // DOM buttons: 0 left, 1 middle, 2 right.
    MouseButton b = button == 0 ? MouseButton::Left : button == 2 ? MouseButton::Right : MouseButton::Middle;
    _input->InjectMouseButton(b, phase == Down);
}

void WebCanvas::MouseLeave() {
    if (!_input) return;
    // A drag that leaves the canvas ends there: the button-up would land outside it.
    if (_filter) _filter->Pointer(Up, 0, _mouseX, _mouseY);
    if (_input->GetMouseButton(MouseButton::Left)) _input->InjectMouseButton(MouseButton::Left, false);
    _input->InjectMouseLeave();
}

void WebCanvas::Key(const char* domCode, bool down, bool repeat) {
    if (!_input || repeat) return;
    std::string name = EngineKeyName(domCode);
    if (name.empty() || (_filter && _filter->Key(name, down))) return;
    _input->InjectKey(name, down);
}

void WebCanvas::Focus(bool hasFocus) {
    // Blur, focus and visibility events overlap, so the engine hears only of a change from the
    // last known state.
    if (!_engine || hasFocus == _hasFocus) return;
    _hasFocus = hasFocus;
    _engine->NotifyFocusChanged(hasFocus);
}

std::string WebCanvas::EngineKeyName(const std::string& code) {
    std::string s = code;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    auto starts = [&](const char* p) { return s.rfind(p, 0) == 0; };
    // The length test limits this to one-character keys: "KeyA" becomes "A", and below "Digit7"
    // becomes "7" and "ArrowUp" becomes "UpArrow".
    if (starts("Key") && s.size() == 4)
        s = s.substr(3);
    else if (starts("Digit") && s.size() == 6)
        s = s.substr(5);
    else if (starts("Arrow"))
        s = s.substr(5) + "Arrow";
    else if (s == "NumpadEnter")
        s = "Enter";
    else
        for (const char* mod : {"Shift", "Control", "Alt"}) {
            size_t n = std::strlen(mod);
            // The name must be longer than the modifier, so a bare "Shift" is left alone. Once
            // rewritten, it starts with its side and matches no later modifier.
            if (s.size() > n && s.compare(0, n, mod) == 0) s = s.substr(n) + mod;  // ShiftLeft -> LeftShift
        }
    // A name the engine does not know comes back empty, which Key() takes as a key to drop.
    return KeyFromName(s) == engine::Key::None ? "" : s;
}

}  // namespace engine
