#pragma once
// The bot's one finger: the taps and drags it has planned, played one frame at a time into the input
// path a touch screen takes, in the order they were planned.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"

namespace game {

class FingerQueue {
public:
    /// The finger the bot plays with (the mouse is finger 0).
    static constexpr int kFinger = 1;
    /// Frames a drag takes from where it starts to where it ends.
    static constexpr int kDragFrames = 8;

    /// Plans a tap at `at` (screen pixels) after what is planned: down, one frame held, up.
    void Tap(const engine::Vector2& at);
    /// Plans a drag from `from` to `to` (screen pixels) after what is planned: down, kDragFrames moves,
    /// one frame held, up.
    void Drag(const engine::Vector2& from, const engine::Vector2& to);
    /// Plays the next frame of what is planned into `input`; false when nothing is planned.
    bool PlayNext(engine::InputScript::Sink& input);
    /// True when no frame is planned.
    bool Empty() const { return _frames.empty(); }
    /// Frames still planned.
    size_t Planned() const { return _frames.size(); }

private:
    // One frame of a gesture: the finger goes down, moves, lifts, or stays where it is.
    struct Touch {
        enum class Kind { Down, Move, Up, Hold } kind = Kind::Hold;
        engine::Vector2 at{0.0f};
    };
    std::vector<Touch> _frames;  // frames still to play, first at the back
};

}  // namespace game
