#pragma once
// A handle to a tween or sequence run by a TweenEngine. Handles are small values: copy them freely.
// A handle whose tween has completed or been killed reads as inactive and ignores every call, so it is
// always safe to keep one. Setters return the handle for chaining:
//
//   tweens.LocalScale(t, Vector3(1.1f), 0.2f).SetEase(Ease::OutBack).SetUnscaledTime(true);
//
// Options take effect when set before the tween begins (the frame after it is made, or after its
// delay); a tween added to a sequence is driven by the sequence's clock and loses its own delay.
#include <cstdint>
#include <functional>

#include "engine/core/Color.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"

namespace engine {

class Object;
class Transform;
class TweenEngine;
struct TweenNode;

/// How a tween with several loops repeats: from the start again, back and forth, or onwards by the
/// change of one loop each time.
enum class LoopType { Restart, Yoyo, Incremental };

/// The names content and messages use for the values.
const EnumTable<LoopType>& NameTable(LoopType);

class Tween {
public:
    Tween() = default;

    /// True until the tween has completed (for a stand-alone tween) or been killed.
    bool IsActive() const;
    /// Active and not paused.
    bool IsPlaying() const;
    /// True once the tween has reached its end (stays true for a finished tween inside a sequence).
    bool IsComplete() const;
    /// Seconds of one loop (a sequence: its timeline), or of all loops with `includeLoops` (-1: endless).
    float Duration(bool includeLoops = false) const;
    /// Seconds played since the tween began, after its delay, all loops together.
    float Elapsed() const;
    /// Loops finished so far.
    int CompletedLoops() const;

    /// Easing curve; `overshoot` is used by the Back eases. Does not apply to punches and shakes.
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    /// Seconds to wait before starting (scaled or unscaled, as the tween runs).
    Tween& SetDelay(float seconds);
    /// Number of loops (-1: endless) and how they repeat.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on unscaled (real) time, so it moves while the time scale is 0.
    Tween& SetUnscaledTime(bool unscaled = true);
    /// The end value is an offset from the start value instead of an absolute value.
    Tween& SetRelative(bool relative = true);
    /// Start value, applied to the target at once (and held during the delay). Not for punches and
    /// shakes. A vector or colour tween takes the overload of its own kind.
    Tween& SetFrom(float value);
    Tween& SetFrom(const Vector2& value);
    Tween& SetFrom(const Vector3& value);
    Tween& SetFrom(const Color& value);
    /// The object the tween works on: it is found by Kill(target) and ends quietly when the object is
    /// destroyed. Shortcut tweens set it themselves.
    Tween& SetTarget(const Object& target);
    Tween& SetTarget(const Transform& target);

    /// Called when the tween begins (after its delay).
    Tween& OnStart(std::function<void()> fn);
    /// Called every frame the tween moves, after its value is applied.
    Tween& OnUpdate(std::function<void()> fn);
    /// Called at the end of every loop.
    Tween& OnStepComplete(std::function<void()> fn);
    /// Called once when the tween reaches its end (not when it is killed without completing).
    Tween& OnComplete(std::function<void()> fn);
    /// Called once when the tween goes away: completed, killed, or its target destroyed.
    Tween& OnKill(std::function<void()> fn);

    /// Stops advancing until Play.
    void Pause();
    void Play();
    /// Ends the tween now; with `complete` it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false);
    /// Jumps to the end, calls OnComplete and ends the tween.
    void Complete() { Kill(true); }
    /// A wait for routines that ends when the tween has completed or gone away.
    WaitUntil WaitForCompletion() const;

    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a._engine == b._engine && a._slot == b._slot && a._generation == b._generation;
    }

protected:
    friend class TweenEngine;
    friend class Sequence;
    Tween(TweenEngine* engine, uint32_t slot, uint32_t generation)
        : _engine(engine), _slot(slot), _generation(generation) {}
    TweenNode* Node() const;

    TweenEngine* _engine = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

}  // namespace engine
