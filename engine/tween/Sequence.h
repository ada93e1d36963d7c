#pragma once
// A sequence: a timeline of tweens, callbacks, intervals and nested sequences, run as one tween.
//
// Append puts a tween at the end of the timeline; Join starts it together with the tween placed last;
// Insert puts it at a given time. A tween's own delay shifts where it starts: it is placed at
// (append or join point) + delay, and that place becomes the join point for the next Join. So joining
// A with delay 0.25 and then B with delay 0.5 starts A at 0.25 and B at 0.75.
//
// A tween can join a sequence only before it has begun to play and only once; a sequence is locked
// once it has begun to play or has been nested in another. Killing a target's tweens leaves tweens
// inside sequences alone unless asked.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    /// Adds `tween` at the end of the timeline.
    Sequence& Append(Tween tween);
    /// Adds `tween` at the start of the tween placed last (plus its own delay).
    Sequence& Join(Tween tween);
    /// Adds `tween` at `seconds` from the start of the timeline (plus its own delay).
    Sequence& Insert(float seconds, Tween tween);
    /// Adds an empty stretch of `seconds` at the end.
    Sequence& AppendInterval(float seconds);
    /// Adds a callback at the end of the timeline.
    Sequence& AppendCallback(std::function<void()> fn);
    /// Adds a callback at `seconds` from the start.
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

private:
    friend class TweenEngine;
    Sequence(TweenEngine* engine, uint32_t slot, uint32_t generation) : Tween(engine, slot, generation) {}
    bool Add(float at, Tween tween, bool isJoin);
};

}  // namespace engine
