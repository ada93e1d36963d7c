/*
 * Turns queued input into finger, mouse and key state once per frame. The Inject* calls append to
 * a queue, and OnFrameBegin clears last frame's press and release bits, then replays the queue
 * through Apply, which routes touches and the left mouse button into Down, Move and Up. Those
 * three keep the list of active fingers and raise the finger events while the replay runs, so a
 * handler sees the state as of that event, not the end of the frame. CancelFingers and
 * SetScreenSize bypass the queue and act at once.
 */
#include "engine/input/TouchInput.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/UIHitTest.h"
#include "engine/input/internal/ScreenRay.h"

namespace engine {

bool Finger::IsOverUI() const {
    return _input && _input->IsOverUI(_position);
}

Ray Finger::GetRay(const Matrix4& view, const Matrix4& projection) const {
    // A finger that has no input yet falls back to a 1 x 1 screen, which keeps the division by
    // screen size valid.
    const Vector2 screen = _input ? _input->ScreenSize() : Vector2(1.0f);
    return ScreenPointToRay(_position, screen, view, projection);
}

TouchInput::TouchInput() {
    _queue.reserve(64);
    _applying.reserve(64);
    _active.reserve(10);
}

TouchInput::~TouchInput() = default;

// Unscaled time keeps tap timing independent of the game's time scale. With no engine attached the
// clock stays at 0, so every finger age is 0 and distance alone decides a tap.
double TouchInput::Now() const {
    return _engine ? _engine->time().UnscaledElapsed() : 0.0;
}

void TouchInput::InjectFingerDown(int index, const Vector2& pixels) {
    _queue.push_back({Kind::FingerDown, index, pixels});
}
void TouchInput::InjectFingerMove(int index, const Vector2& pixels) {
    _queue.push_back({Kind::FingerMove, index, pixels});
}
void TouchInput::InjectFingerUp(int index, const Vector2& pixels) {
    _queue.push_back({Kind::FingerUp, index, pixels});
}
void TouchInput::InjectMouseMove(const Vector2& pixels) {
    _queue.push_back({Kind::MouseMove, 0, pixels});
}
void TouchInput::InjectMouseLeave() {
    _queue.push_back({Kind::MouseLeave, 0, {}});
}
// The event carries no position: Apply uses the mouse position current at that point of the queue,
// so inject the move before the press it belongs to.
void TouchInput::InjectMouseButton(MouseButton button, bool down) {
    const int b = static_cast<int>(button);
    // The number later indexes the three-element _mouseButtons array, so anything outside 0..2
    // must be stopped here.
    if (b < 0 || b > 2) {
        Log::Warning("TouchInput::InjectMouseButton: no mouse button " + std::to_string(b) + " (ignored)");
        return;
    }
    _queue.push_back({down ? Kind::MouseDown : Kind::MouseUp, b, {}});
}
void TouchInput::InjectKey(std::string_view name, bool down) {
    const Key key = KeyFromName(name);
    if (key == Key::None) {
        Log::Warning("TouchInput::InjectKey: unknown key name '" + std::string(name) + "' (ignored)");
        return;
    }
    InjectKey(key, down);
}
void TouchInput::InjectKey(Key key, bool down) {
    // The key value becomes an index into _keys, which has Key::Count entries.
    if (key == Key::None || key >= Key::Count) return;
    _queue.push_back({down ? Kind::KeyDown : Kind::KeyUp, static_cast<int>(key), {}});
}

// Works on the active list directly, without the queue. The Held bit of the left mouse button
// stays set, so further MouseDown events are dropped until a MouseUp clears it; that is why finger
// 0 needs a release and a new press.
void TouchInput::CancelFingers() {
    const double now = Now();
    // Lifting takes the finger out of the list: take the last one until none is left.
    while (!_active.empty()) {
        Finger& f = *_active.back();
        Up(f, f._position, now, true);
    }
}

void TouchInput::SetScreenSize(const Vector2& pixels) {
    // Written as a negated test so that NaN, which fails every comparison, is refused as well.
    if (!(pixels.x >= 1.0f && pixels.y >= 1.0f)) {
        Log::Warning("TouchInput::SetScreenSize: refused size " + std::to_string(pixels.x) + " x " +
                     std::to_string(pixels.y) + " (must be at least 1 x 1)");
        return;
    }
    _screenSize = pixels;
}

Finger* TouchInput::GetFinger(int index) const {
    for (Finger* f : _active)
        if (f->_index == index) return f;
    return nullptr;
}

bool TouchInput::IsOverUI(const Vector2& pixels) const {
    return _hitTest && _hitTest->IsOverUI(pixels);
}

Ray TouchInput::ScreenPointToRay(const Vector2& pixels, const Matrix4& view,
                                 const Matrix4& projection) const {
    return engine::ScreenPointToRay(pixels, _screenSize, view, projection);
}

void TouchInput::OnFrameBegin() {
    // Keeps the Held bit and drops WentDown and WentUp, so those two last exactly one frame. This
    // must come before the queue is applied, or the new edges would be wiped.
    for (uint8_t& k : _keys) k &= Held;
    for (uint8_t& b : _mouseButtons) b &= Held;

    const double now = Now();
    for (Finger* f : _active) {
        // Taken before the queue is applied, so the difference between position and last position
        // covers all of this frame's moves together.
        f->_last = f->_position;
        f->_age = static_cast<float>(now - f->_downTime);
    }

    // Handlers may inject more input (bots, replays): that goes into the fresh queue for next frame.
    std::swap(_queue, _applying);
    // One time stamp serves the whole batch: a finger that goes down and up in the same frame has
    // age 0.
    for (const Queued& q : _applying) Apply(q, now);
    // Must be empty before the next swap, when this vector becomes the queue that takes
    // injections. Clearing keeps its capacity.
    _applying.clear();

    // Iterate by index: an update handler may lift nothing (injections are queued), but stay safe.
    for (size_t i = 0; i < _active.size(); ++i) OnFingerUpdate.Invoke(*_active[i]);
    OnInputApplied.Invoke();
}

void TouchInput::Apply(const Queued& q, double now) {
    switch (q.kind) {
        case Kind::FingerDown: {
            if (Finger* f = GetFinger(q.index)) {
                // A second down for the same index counts as a move, so the list holds one finger
                // per index and OnFingerDown is not raised twice.
                Move(*f, q.position);
                return;
            }
            Down(q.index, q.position, false, now);
            return;
        }
        case Kind::FingerMove:
            if (Finger* f = GetFinger(q.index)) Move(*f, q.position);
            return;
        case Kind::FingerUp:
            if (Finger* f = GetFinger(q.index)) Up(*f, q.position, now);
            return;
        case Kind::MouseMove:
            _mousePosition = q.position;
            _hasMouse = true;
            if (_mouseButtons[0] & Held)
                if (Finger* f = GetFinger(0)) Move(*f, q.position);
            return;
        case Kind::MouseLeave:
            _hasMouse = false;
            return;
        case Kind::MouseDown:
            // A repeated press while held is dropped and makes no second WentDown.
            if (_mouseButtons[q.index] & Held) return;
            // WentUp is kept, so a release followed by a press in one frame reports both edges.
            _mouseButtons[q.index] = Held | WentDown | (_mouseButtons[q.index] & WentUp);
            if (q.index == 0 && !GetFinger(0)) Down(0, _mousePosition, true, now);
            return;
        case Kind::MouseUp:
            if (!(_mouseButtons[q.index] & Held)) return;
            // WentDown survives the release: a click within one frame goes from 0 to 3 (Held and
            // WentDown) to 6 (WentDown and WentUp), so it reads as pressed and released but not
            // held.
            _mouseButtons[q.index] = static_cast<uint8_t>((_mouseButtons[q.index] & ~Held) | WentUp);
            if (q.index == 0)
                if (Finger* f = GetFinger(0)) Up(*f, _mousePosition, now);
            return;
        case Kind::KeyDown:
            if (_keys[q.index] & Held) return;  // key repeat
            _keys[q.index] = static_cast<uint8_t>(_keys[q.index] | Held | WentDown);
            return;
        case Kind::KeyUp:
            if (!(_keys[q.index] & Held)) return;
            _keys[q.index] = static_cast<uint8_t>((_keys[q.index] & ~Held) | WentUp);
            return;
    }
}

// Reuses the first lifted finger of the pool and allocates when all are down. The pool owns
// fingers through unique_ptr, so the raw pointers in _active stay valid when it grows. A reused
// finger carries old values, so every per-touch field is set again here.
void TouchInput::Down(int index, const Vector2& pixels, bool mouse, double now) {
    Finger* f = nullptr;
    for (auto& p : _pool)
        if (!p->_down) {
            f = p.get();
            break;
        }
    if (!f) {
        _pool.push_back(std::make_unique<Finger>());
        f = _pool.back().get();
    }
    f->_input = this;
    f->_index = index;
    f->_down = true;
    f->_mouse = mouse;
    f->_position = f->_start = f->_last = pixels;
    f->_maxDistance = 0.0f;
    f->_age = 0.0f;
    f->_downTime = now;
    // Tested once at touch-down, so the answer stays with the touch wherever it moves later.
    f->_startedOverUI = IsOverUI(pixels);
    // Listed before the event is raised, so a handler can already find the finger through
    // GetFinger.
    _active.push_back(f);
    OnFingerDown.Invoke(*f);
}

void TouchInput::Move(Finger& f, const Vector2& pixels) {
    f._position = pixels;
    // Keeps the farthest distance from the start, not the current one: a finger that goes 12
    // pixels out and comes back still counts as a drag at the default limit of 10.
    f._maxDistance = std::max(f._maxDistance, glm::length(pixels - f._start));
}

// The finger must be in _active, since the erase relies on finding it. Moving it first makes the
// lift position count towards the drag distance.
void TouchInput::Up(Finger& f, const Vector2& pixels, double now, bool cancelled) {
    Move(f, pixels);
    f._age = static_cast<float>(now - f._downTime);
    f._down = false;
    _active.erase(std::find(_active.begin(), _active.end(), &f));
    // Decided before OnFingerUp runs, so a handler that changes the tap settings affects later
    // touches. With the defaults, 0.25 seconds and 9.9 pixels is a tap, while exactly 10 pixels is
    // not.
    const bool tap = !cancelled && f._age <= tapSeconds && f._maxDistance < tapMaxPixels;
    OnFingerUp.Invoke(f);
    if (tap) OnFingerTap.Invoke(f);
}

bool TouchInput::GetMouseButton(MouseButton button) const {
    const int b = static_cast<int>(button);
    return b >= 0 && b < 3 && (_mouseButtons[b] & Held);
}
bool TouchInput::GetMouseButtonDown(MouseButton button) const {
    const int b = static_cast<int>(button);
    return b >= 0 && b < 3 && (_mouseButtons[b] & WentDown);
}
bool TouchInput::GetMouseButtonUp(MouseButton button) const {
    const int b = static_cast<int>(button);
    return b >= 0 && b < 3 && (_mouseButtons[b] & WentUp);
}

bool TouchInput::GetKey(Key key) const {
    return key > Key::None && key < Key::Count && (_keys[static_cast<size_t>(key)] & Held);
}
bool TouchInput::GetKeyDown(Key key) const {
    return key > Key::None && key < Key::Count && (_keys[static_cast<size_t>(key)] & WentDown);
}
bool TouchInput::GetKeyUp(Key key) const {
    return key > Key::None && key < Key::Count && (_keys[static_cast<size_t>(key)] & WentUp);
}

// Returns Key::None for an unknown name, which the Key overloads read as false. The list of
// reported names is shared by all three queries, so a bad name polled every frame logs once,
// naming the query that met it first.
Key TouchInput::CheckedKey(std::string_view name, const char* where) const {
    const Key key = KeyFromName(name);
    if (key == Key::None &&
        std::find(_reportedNames.begin(), _reportedNames.end(), name) == _reportedNames.end()) {
        _reportedNames.emplace_back(name);
        Log::Warning(std::string("TouchInput::") + where + ": unknown key name '" + std::string(name) +
                     "' (reads false)");
    }
    return key;
}
bool TouchInput::GetKey(std::string_view name) const {
    return GetKey(CheckedKey(name, "GetKey"));
}
bool TouchInput::GetKeyDown(std::string_view name) const {
    return GetKeyDown(CheckedKey(name, "GetKeyDown"));
}
bool TouchInput::GetKeyUp(std::string_view name) const {
    return GetKeyUp(CheckedKey(name, "GetKeyUp"));
}

}  // namespace engine
