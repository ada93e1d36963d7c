#pragma once
// Internal state of one tween, sequence or sequence callback, pooled by the TweenEngine. Only the
// tween module's own sources include this header.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"
#include "engine/tween/TweenProperty.h"

namespace engine {

enum class TweenKind : uint8_t { Value, Sequence, Callback };

// How the value of a value tween follows its progress.
enum class TweenMode : uint8_t {
    Lerp,           // start + change * eased
    EulerShortest,  // Euler angles, each axis turned the short way
    BlendRotate,    // adds the change of this frame to the target's current rotation
    Punch,          // oscillates around the start along `end`, decaying to the start
    Shake,          // random offsets of strength `end`, decaying to the start
    Jump,           // moves to `end` in hops of height `param0`
    Path,           // along `path`
};

inline constexpr uint32_t kNoNode = UINT32_MAX;

struct TweenNode {
    uint32_t generation = 1;
    bool inUse = false;

    TweenKind kind = TweenKind::Value;
    TweenMode mode = TweenMode::Lerp;
    const TweenProperty* property = nullptr;  // where the value goes; nullptr: the `get` and `set` below
    uint8_t mask = 0xF;                       // components of the value written (x = 1, y = 2, z = 4, w = 8)
    uint8_t dims = 1;  // components that carry meaning (1 float, 2, 3 vectors, 4 colours)

    bool started = false;
    bool completed = false;
    bool killed = false;
    bool paused = false;
    bool unscaled = false;
    bool relative = false;
    bool hasFrom = false;
    bool locked = false;  // a sequence that has begun or been nested accepts no more children
    uint64_t createdFrame = 0;

    float duration = 0.0f;
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float elapsed = 0.0f;  // seconds since the start, after the delay, loops included
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;

    // Target: `targetKey` identifies it for Kill(target); `targetId` tells when it is gone.
    const void* targetKey = nullptr;
    void* target = nullptr;  // what the property works on (a Transform, a RectTransform, ...)
    ObjectId targetId;
    bool hasTargetId = false;

    Vector4 start{0.0f}, end{0.0f}, change{0.0f};
    Vector4 blendApplied{0.0f};          // BlendRotate: the part of the change already added
    float param0 = 0.0f, param1 = 0.0f;  // punch: vibrato, elasticity; jump: power, jumps; shake: vibrato
    uint32_t seed = 0;
    TweenPath path;
    std::function<Vector4()> get;
    std::function<void(const Vector4&)> set;

    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // Sequences.
    uint32_t parent = kNoNode;
    float seqStart = 0.0f;  // where this child starts on its parent's timeline
    std::vector<uint32_t> children;
    float lastInsert = 0.0f;   // join point: where the last added child starts
    float seqPosition = 0.0f;  // last position of a sequence within its current loop
};

}  // namespace engine
