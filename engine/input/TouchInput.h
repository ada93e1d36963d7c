#pragma once
// Touch, mouse and keyboard input of one engine.
//
// Backends, bots, replays and tests feed it through the Inject* calls; injected input is queued and
// applied in order at the start of the next frame (OnFrameBegin), where the finger events are raised.
// Positions are screen pixels from the bottom-left corner of the window. The mouse's left button is
// finger 0 (do not inject finger 0 yourself while also feeding the mouse).
//
// Per frame, in this order: fingers' last positions and ages are brought up to date; the queue is
// applied (OnFingerDown, OnFingerUp and OnFingerTap are raised as their events come up); then
// OnFingerUpdate for every finger still down; then OnInputApplied.
//
// A tap is a finger released at most `tapSeconds` after it went down that never moved `tapMaxPixels`
// or more away from where it went down.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/input/Finger.h"
#include "engine/input/Key.h"

namespace engine {

class UIHitTest;

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

class TouchInput final : public EngineSystem {
public:
    TouchInput();
    ~TouchInput() override;

    // --- Settings ------------------------------------------------------------------------------
    /// Longest touch, in real seconds, that still counts as a tap.
    float tapSeconds = 0.25f;
    /// A touch that moved this many screen pixels from its start is a drag, not a tap.
    float tapMaxPixels = 10.0f;

    // --- Injection (backends, the input-file player, bots, tests) ------------------------------
    /// A finger touches the screen at `pixels`. A finger already down is moved there instead.
    void InjectFingerDown(int index, const Vector2& pixels);
    /// A finger that is down moves to `pixels` (ignored for a finger that is not down).
    void InjectFingerMove(int index, const Vector2& pixels);
    /// A finger leaves the screen at `pixels` (ignored for a finger that is not down).
    void InjectFingerUp(int index, const Vector2& pixels);
    /// The mouse pointer moved to `pixels`; moves finger 0 while the left button is held.
    void InjectMouseMove(const Vector2& pixels);
    /// The mouse left the window: no hover position until the next move.
    void InjectMouseLeave();
    /// A mouse button went down or up at the current mouse position; the left one drives finger 0.
    void InjectMouseButton(MouseButton button, bool down);
    /// A key went down or up. Unknown names are reported on the log and ignored.
    void InjectKey(std::string_view name, bool down);
    void InjectKey(Key key, bool down);
    /// Something above the game took the screen (a full-screen ad): every finger that is down is lifted
    /// now, raising OnFingerUp and never OnFingerTap, and its later moves and lift are ignored, as a
    /// phone cancels the touches of a view another one covers. The mouse button gives finger 0 again
    /// once released and pressed.
    void CancelFingers();
    /// The window's drawable size in pixels; applies at once. Sizes below 1 are refused.
    void SetScreenSize(const Vector2& pixels);

    // --- Fingers -------------------------------------------------------------------------------
    /// Raised when a finger goes down, with the finger.
    Event<Finger&> OnFingerDown;
    /// Raised when a finger goes up; the finger reads IsDown() false and keeps its last position.
    Event<Finger&> OnFingerUp;
    /// Raised right after OnFingerUp when the touch was a tap.
    Event<Finger&> OnFingerTap;
    /// Raised every frame for every finger that is down, after the frame's input was applied.
    Event<Finger&> OnFingerUpdate;
    /// Raised once per frame after all of the frame's input and finger events.
    Event<> OnInputApplied;

    /// The fingers that are down, in the order they went down.
    const std::vector<Finger*>& Fingers() const { return _active; }
    /// The finger with this index if it is down, else nullptr.
    Finger* GetFinger(int index) const;

    // --- Mouse and keyboard --------------------------------------------------------------------
    /// Last mouse position in screen pixels; meaningful while HasMousePosition().
    const Vector2& MousePosition() const { return _mousePosition; }
    /// True once the mouse has moved inside the window (and has not left it since).
    bool HasMousePosition() const { return _hasMouse; }
    /// Held now.
    bool GetMouseButton(MouseButton button) const;
    /// Went down / up during this frame.
    bool GetMouseButtonDown(MouseButton button) const;
    bool GetMouseButtonUp(MouseButton button) const;

    /// Held now.
    bool GetKey(Key key) const;
    /// Went down / up during this frame.
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    /// The same by name ("LeftShift", "S"); an unknown name reads false and is reported once.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;

    // --- Screen and UI -------------------------------------------------------------------------
    /// The screen size in pixels (1080 x 1920 until a backend sets it).
    const Vector2& ScreenSize() const { return _screenSize; }
    /// The UI hit test behind IsOverUI; the UI toolkit sets itself here (nullptr clears).
    void SetUIHitTest(const UIHitTest* hitTest) { _hitTest = hitTest; }
    /// True when a UI element lies under `pixels`.
    bool IsOverUI(const Vector2& pixels) const;
    /// The ray from a camera (view and projection matrices) through a screen point in pixels.
    Ray ScreenPointToRay(const Vector2& pixels, const Matrix4& view, const Matrix4& projection) const;

    void OnFrameBegin() override;

private:
    enum class Kind : uint8_t {
        FingerDown,
        FingerMove,
        FingerUp,
        MouseMove,
        MouseLeave,
        MouseDown,
        MouseUp,
        KeyDown,
        KeyUp
    };
    struct Queued {
        Kind kind;
        int index = 0;  // finger index, mouse button or key
        Vector2 position{0.0f};
    };

    void Apply(const Queued& q, double now);
    void Down(int index, const Vector2& pixels, bool mouse, double now);
    void Move(Finger& f, const Vector2& pixels);
    void Up(Finger& f, const Vector2& pixels, double now, bool cancelled = false);
    Key CheckedKey(std::string_view name, const char* where) const;
    double Now() const;

    std::vector<std::unique_ptr<Finger>> _pool;  // every finger ever made; reused after going up
    std::vector<Finger*> _active;
    std::vector<Queued> _queue;
    std::vector<Queued> _applying;  // swapped with _queue so handlers may inject while we apply

    Vector2 _screenSize{1080.0f, 1920.0f};
    Vector2 _mousePosition{0.0f};
    bool _hasMouse = false;
    const UIHitTest* _hitTest = nullptr;

    enum : uint8_t { Held = 1, WentDown = 2, WentUp = 4 };
    uint8_t _keys[static_cast<size_t>(Key::Count)] = {};
    uint8_t _mouseButtons[3] = {};
    mutable std::vector<std::string> _reportedNames;  // unknown key names already logged
};

}  // namespace engine
