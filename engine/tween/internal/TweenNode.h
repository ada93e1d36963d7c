#pragma once
// Internal state of one tween, sequence or sequence callback, pooled by the TweenEngine. Only the
// tween module's own sources include this header.
//
// A node is split in two. TweenNode holds what the per-frame pass reads for a running value tween
// (flags, times, ease, start and change, where the value goes) in two cache lines. TweenNodeCold holds
// the rest: callbacks, getter and setter functions, the path, sequence bookkeeping and the parameters
// of the rarer modes.
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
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
    Punch,          // oscillates around the start along `end` (in `change` once begun), decaying to the start
    Shake,          // random offsets of strength `end` (in `change` once begun), decaying to the start
    Jump,           // moves to `end` in hops of height `param0`
    Path,           // along `path`
};

// Which callbacks of a node are set, so the pass does not read the cold part to find out.
enum TweenCallback : uint8_t {
    kOnStart = 1,
    kOnUpdate = 2,
    kOnStepComplete = 4,
    kOnComplete = 8,
    kOnKill = 16,
};

inline constexpr uint32_t kNoNode = UINT32_MAX;

// A getter and a setter of one value kind, for the tweens made with TweenEngine::To.
template <class T, class Arg>
struct TweenAccess {
    std::function<T()> get;
    std::function<void(Arg)> set;
};
using FloatAccess = TweenAccess<float, float>;
using Vector2Access = TweenAccess<Vector2, const Vector2&>;
using Vector3Access = TweenAccess<Vector3, const Vector3&>;
using ColorAccess = TweenAccess<Color, const Color&>;

struct TweenNodeCold {
    uint32_t generation = 1;  // moves on when the slot is released, so stale handles read as gone
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::variant<std::monostate, FloatAccess, Vector2Access, Vector3Access, ColorAccess> access;

    const void* targetKey = nullptr;  // identifies the target for Kill(target)
    Vector4 end{0.0f};
    Vector4 blendApplied{0.0f};          // BlendRotate: the part of the change already added
    float param0 = 0.0f, param1 = 0.0f;  // punch: vibrato, elasticity; jump: power, jumps; shake: vibrato
    uint32_t seed = 0;
    TweenPath path;

    // Sequences.
    float seqStart = 0.0f;  // where this child starts on its parent's timeline
    std::vector<uint32_t> children;
    float lastInsert = 0.0f;   // join point: where the last added child starts
    float seqPosition = 0.0f;  // last position of a sequence within its current loop
};

struct alignas(64) TweenNode {
    uint32_t parent = kNoNode;
    uint32_t slot = 0;  // where this node and its cold part sit in the pool; set once by the pool

    bool inUse = false;
    bool killed = false;
    bool paused = false;
    bool started = false;
    bool completed = false;
    bool unscaled = false;
    bool hasTargetId = false;  // `targetId` tells when the target is gone
    bool locked = false;       // a sequence that has begun or been nested accepts no more children
    TweenKind kind = TweenKind::Value;
    TweenMode mode = TweenMode::Lerp;
    uint8_t callbacks = 0;  // TweenCallback bits of the callbacks set
    uint8_t mask = 0xF;     // components of the value written (x = 1, y = 2, z = 4, w = 8)
    uint8_t dims = 1;       // components that carry meaning (1 float, 2, 3 vectors, 4 colours)
    bool relative = false;
    bool hasFrom = false;
    LoopType loopType = LoopType::Restart;
    ObjectId targetId;
    float duration = 0.0f;
    uint64_t createdFrame = 0;
    float invDuration = 0.0f;  // 1 / duration (0 for an instant tween): no division in the pass
    float delay = 0.0f;
    float delayElapsed = 0.0f;
    float elapsed = 0.0f;  // seconds since the start, after the delay, loops included

    int loops = 1;  // -1: endless
    int completedLoops = 0;
    Ease ease = kDefaultEase;
    float overshoot = kDefaultOvershoot;
    Vector4 start{0.0f}, change{0.0f};
    const TweenProperty* property = nullptr;  // where the value goes (set for every value tween)
    void* target = nullptr;                   // what the property works on

    void SetDuration(float seconds) {
        duration = seconds;
        invDuration = seconds > 0.0f ? 1.0f / seconds : 0.0f;
    }
};

static_assert(sizeof(TweenNode) == 128, "the hot part of a node spans two cache lines");

}  // namespace engine
