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
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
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
    };

    struct Entry {
        enum class Kind { Keys, Finger, Focus, Quit };
        double at = 0.0;
        Kind kind = Kind::Keys;
        std::vector<std::string> keys;
        int finger = 0;
        FingerPhase phase = FingerPhase::Down;
        Vector2 position{0.0f};
        bool focus = true;
    };

    /// Parses the script text; problems go to `errors` as (file, path, reason). False when any.
    bool Parse(const std::string& text, const std::string& file, std::vector<ContentError>& errors);
    /// Reads and parses a script file.
    bool Load(const std::string& path, std::vector<ContentError>& errors);
    /// The key names a script may use.
    static bool IsKeyName(const std::string& name);

    /// Delivers everything due before the frame that starts at `time` seconds: keys of the last frame
    /// go up, due entries fire in order, held fingers move along their lines.
    void Advance(Engine& engine, double time, Sink* sink);
    /// True once a quit entry has fired.
    bool QuitRequested() const { return _quit; }
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    std::vector<Entry> _entries;  // sorted by time, stable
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
