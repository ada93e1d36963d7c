#pragma once
// Timed input injected into a headless run, read from a JSON list:
//   [{"at": 1.0, "keys": ["LeftShift", "S"]},
//    {"at": 2.0, "finger": 0, "phase": "down", "x": 270, "y": 480},
//    {"at": 2.4, "finger": 0, "phase": "move", "x": 330, "y": 480},
//    {"at": 2.5, "finger": 0, "phase": "up", "x": 330, "y": 480},
//    {"at": 3.0, "focus": false}, {"at": 3.5, "quit": true}]
// `at` is in seconds since the run began (the clock the run's --seconds counts). Listed keys go down
// together in the first frame at or after `at` and up in the next frame. Finger positions are screen
// pixels from the bottom-left corner; between its consecutive points a finger moves in a straight
// line, one move per frame. Focus and quit raise the engine's notifications. The same script gives
// the same frames every run.
//
// Events a recording also needs, allowed in any script:
//   {"at": 1.0, "key": "LeftShift", "phase": "down"}   held until its {"phase": "up"}
//   {"at": 1.0, "mouse": "move", "x": 270, "y": 480}   the pointer ("Mouse0".."Mouse2" are its buttons)
//   {"at": 1.0, "mouse": "leave"}                      the pointer left the window
//   {"at": 1.0, "screen": [1080, 1920]}                the window was resized (drawable pixels)
//
// A recording (what `run --record` writes) is an object around the list:
//   {"screen": [540, 960], "steps": [0.0166, 0.0171, ...], "events": [...]}
// `screen` is the screen size the run starts with; `steps` are the time steps of its frames, in order,
// each more than 0 seconds: a replay steps exactly these frames, and `at` counts their sum. `origin`,
// an object, says what else the run began from (its content, save and seed); the runner that records
// a run fills it and checks it on replay, and recordings of older versions have none. Every
// point of a recorded finger was recorded, so fingers jump from point to point instead of sliding.
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Json.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

enum class FingerPhase { Down, Move, Up };

class InputScript {
public:
    /// Where key and finger events go (the touch input facility's injection, or a recorder).
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual void KeyDown(const std::string& key) = 0;
        virtual void KeyUp(const std::string& key) = 0;
        /// `pixels` from the bottom-left corner of the window.
        virtual void Finger(int finger, FingerPhase phase, Vector2 pixels) = 0;
        virtual void MouseMove(Vector2 /*pixels*/) {}
        virtual void MouseLeave() {}
        /// The window's drawable size changed.
        virtual void ScreenSize(Vector2 /*pixels*/) {}
    };

    struct Entry {
        enum class Kind { Keys, Key, Finger, MouseMove, MouseLeave, Screen, Focus, Quit };
        double at = 0.0;
        Kind kind = Kind::Keys;
        std::vector<std::string> keys;  // one for Key
        int finger = 0;
        FingerPhase phase = FingerPhase::Down;  // Down or Up for Key
        Vector2 position{0.0f};                 // the size for Screen
        bool focus = true;
    };

    /// Parses the script text; problems go to `errors` as (file, path, reason). False when any.
    bool Parse(const std::string& text, const std::string& file, std::vector<ContentError>& errors);
    /// Reads and parses a script file.
    bool Load(const std::string& path, std::vector<ContentError>& errors);
    /// One event as the script text holds it (what Parse reads back into the same entry).
    static Json ToJson(const Entry& entry);
    /// The key names a script may use.
    static bool IsKeyName(const std::string& name);
    /// Highest finger number: the window numbers touch fingers from 1, the mouse is 0.
    static constexpr int kMaxFinger = 64;

    /// Delivers everything due before the frame that starts at `time` seconds: keys of the last frame
    /// go up, due entries fire in order, held fingers move along their lines.
    void Advance(Engine& engine, double time, Sink* sink);
    /// True once a quit entry has fired.
    bool QuitRequested() const { return _quit; }
    const std::vector<Entry>& Entries() const { return _entries; }
    /// The recorded time steps of the frames; empty for a plain list of events.
    const std::vector<double>& Steps() const { return _steps; }
    /// The screen size a recording starts with, when it gives one.
    const std::optional<Vector2>& StartScreenSize() const { return _screen; }
    /// True when the script is a recording (the object form) rather than a list of events.
    bool IsRecording() const { return _recording; }
    /// The recording's origin object as JSON text; "" when it has none.
    const std::string& Origin() const { return _origin; }

private:
    bool ParseEvents(const Json& list, const std::string& file, const std::string& prefix,
                     std::vector<ContentError>& errors);

    std::vector<Entry> _entries;  // sorted by time, stable
    std::vector<double> _steps;
    std::optional<Vector2> _screen;
    std::string _origin;
    bool _recording = false;
    bool _slide = true;  // held fingers slide between their points (not in recordings)
    size_t _next = 0;
    std::vector<std::string> _keysDown;  // go up at the next frame
    struct Held {
        int finger;
        double at;
        Vector2 position;
    };
    std::vector<Held> _held;
    bool _quit = false;
};

}  // namespace engine
