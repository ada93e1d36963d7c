/*
 * Makes tweens as pooled nodes and moves them forward once a frame. OnUpdate walks the root list,
 * uses up each delay and hands the elapsed time to Goto, which starts the node, works out loop and
 * progress, and writes the value or passes a local time down to a sequence's children. Killing
 * marks a node and fires its callback; the slot goes back to the free list later, in DropFinished,
 * after the walk. That gap matters because user callbacks run in the middle of these methods and
 * may kill tweens or make new ones.
 */
#include "engine/tween/TweenEngine.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/internal/TweenNode.h"
#include "engine/tween/internal/TweenNodePool.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Frame deltas summed in floats land a hair short of round times; this much short counts as there,
// so a 1 s tween ends on the 60th frame at 60 frames per second.
constexpr float kTimeEpsilon = 1e-5f;

Vector4 V4(const Vector3& v) {
    return {v.x, v.y, v.z, 0.0f};
}
Vector3 V3(const Vector4& v) {
    return {v.x, v.y, v.z};
}

// A repeatable pseudo-random value in [-1, 1] for shake step `i` of a tween with `seed`; step 0 is 0
// so a shake starts from the start value.
float Noise(uint32_t seed, uint32_t i, uint32_t axis) {
    if (i == 0) return 0.0f;
    // Each input has its own odd multiplier, so neighbouring steps and axes give unrelated values,
    // while the same three inputs repeat exactly.
    uint32_t h = seed * 0x9E3779B1u ^ (i * 0x85EBCA77u) ^ (axis * 0xC2B2AE3Du);
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly: 0 maps to -1 and 0xFFFFFF to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu) * 2.0f - 1.0f;
}

std::function<void()>& CallbackOf(TweenNodeCold& c, uint8_t which) {
    // Expects a single flag, not a combination; a value not listed falls through to onKill.
    switch (which) {
        case kOnStart:
            return c.onStart;
        case kOnUpdate:
            return c.onUpdate;
        case kOnStepComplete:
            return c.onStepComplete;
        case kOnComplete:
            return c.onComplete;
        default:
            return c.onKill;
    }
}

// The getter-and-setter tweens read and write through their TweenAccess, which sits in the node's
// cold part and is the property's target.
const TweenProperty kFloatAccess{1,
                                 [](const void* a) {
                                     const auto& f = TweenTarget<FloatAccess>(a);
                                     // An unset getter reads as zero and an unset setter drops the
                                     // write, since calling an empty std::function throws. The
                                     // other access types follow the same rule.
                                     return Vector4(f.get ? f.get() : 0.0f, 0, 0, 0);
                                 },
                                 [](void* a, const Vector4& v) {
                                     auto& f = TweenTarget<FloatAccess>(a);
                                     if (f.set) f.set(v.x);
                                 }};
const TweenProperty kVector2Access{2,
                                   [](const void* a) {
                                       const auto& f = TweenTarget<Vector2Access>(a);
                                       Vector2 v = f.get ? f.get() : Vector2(0.0f);
                                       return Vector4(v.x, v.y, 0, 0);
                                   },
                                   [](void* a, const Vector4& v) {
                                       auto& f = TweenTarget<Vector2Access>(a);
                                       if (f.set) f.set(Vector2(v.x, v.y));
                                   }};
const TweenProperty kVector3Access{3,
                                   [](const void* a) {
                                       const auto& f = TweenTarget<Vector3Access>(a);
                                       return V4(f.get ? f.get() : Vector3(0.0f));
                                   },
                                   [](void* a, const Vector4& v) {
                                       auto& f = TweenTarget<Vector3Access>(a);
                                       if (f.set) f.set(V3(v));
                                   }};
const TweenProperty kColorAccess{4,
                                 [](const void* a) {
                                     const auto& f = TweenTarget<ColorAccess>(a);
                                     Color c = f.get ? f.get() : Color();
                                     return Vector4(c.r, c.g, c.b, c.a);
                                 },
                                 [](void* a, const Vector4& v) {
                                     auto& f = TweenTarget<ColorAccess>(a);
                                     if (f.set) f.set(Color(v.x, v.y, v.z, v.w));
                                 }};

}  // namespace

TweenEngine::TweenEngine() : _pool(std::make_unique<TweenNodePool>()) {}
// Defined here because unique_ptr needs the complete TweenNodePool type to delete it.
TweenEngine::~TweenEngine() = default;

// --- Node storage ------------------------------------------------------------------------------

TweenNode* TweenEngine::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= _pool->Size()) return nullptr;
    TweenNode* n = &_pool->Hot(slot);
    // A killed node counts as gone although its slot is not yet released, so handles already read
    // as inactive inside OnKill.
    return n->inUse && !n->killed && _pool->Cold(slot).generation == generation ? n : nullptr;
}

// Takes the most recently released slot, or grows the pool when none is free. Release has already
// put a reused node back to its defaults, so little needs setting here.
uint32_t TweenEngine::Acquire() {
    uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = _pool->Grow();
    }
    TweenNode& n = _pool->Hot(slot);
    n.inUse = true;
    // OnUpdate skips a node in the frame that made it, so its first step comes a frame later.
    n.createdFrame = _engine ? _engine->time().FrameCount() : 0;
    _pool->Cold(slot).seed = ++_seedCounter;
    return slot;
}

void TweenEngine::Release(uint32_t slot) {
    TweenNode& n = _pool->Hot(slot);
    // A second release would list the slot twice and later give it to two tweens.
    if (!n.inUse) return;
    TweenNodeCold& c = _pool->Cold(slot);
    // Children are no longer roots, so their parent is the one that returns their slots.
    for (uint32_t child : c.children) Release(child);
    // Reset everything but the generation (moved on so stale handles read as gone), the slot and the
    // vectors' capacity (kept so pooled nodes do not allocate again).
    const uint32_t generation = c.generation + 1;
    n = TweenNode{};
    n.slot = slot;
    std::vector<uint32_t> children = std::move(c.children);
    children.clear();
    TweenPath path = std::move(c.path);
    c = TweenNodeCold{};
    // Skips 0 when the counter wraps, because 0 is the generation of a default-made handle:
    // 0xFFFFFFFF is followed by 1.
    c.generation = generation == 0 ? 1 : generation;
    c.children = std::move(children);
    c.path = std::move(path);
    _free.push_back(slot);
}

Tween TweenEngine::Handle(uint32_t slot) const {
    return Tween(const_cast<TweenEngine*>(this), slot, _pool->Cold(slot).generation);
}

// --- Making tweens -------------------------------------------------------------------------------

Tween TweenEngine::MakeValue(const TweenProperty* property, void* target, const void* key, ObjectId id,
                             const Vector4& end, uint8_t dims, uint8_t mask, float duration) {
    uint32_t slot = Acquire();
    TweenNode& n = _pool->Hot(slot);
    TweenNodeCold& c = _pool->Cold(slot);
    n.kind = TweenKind::Value;
    n.property = property;
    n.target = target;
    c.targetKey = key;
    n.targetId = id;
    // An id with index 0 means there is no object to watch, so such a tween does not end with a
    // target.
    n.hasTargetId = id.index != 0;
    // Kept as given; Startup turns it into a change, which is why SetRelative can still be called
    // on the returned handle.
    c.end = end;
    n.dims = dims;
    n.mask = mask;
    // A negative length becomes 0, which Goto treats as finished on the first step unless the
    // tween is endless.
    n.SetDuration(duration > 0.0f ? duration : 0.0f);
    _roots.push_back(slot);
    return Handle(slot);
}

template <class Access, class Get, class Set>
Tween TweenEngine::MakeAccess(const TweenProperty& property, Get get, Set set, const Vector4& end,
                              uint8_t dims, float duration) {
    // Made without key or id, so a search by target finds it once SetTarget has been called. The
    // mask 0xF lets all components through.
    Tween t = MakeValue(&property, nullptr, nullptr, {}, end, dims, 0xF, duration);
    TweenNode& n = *t.Node();
    Access& a = _pool->Cold(n.slot).access.template emplace<Access>();
    a.get = std::move(get);
    a.set = std::move(set);
    // The target points into the node's own cold part, so the access lives exactly as long as the
    // node's use and must not move meanwhile.
    n.target = &a;
    return t;
}

Tween TweenEngine::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeAccess<FloatAccess>(kFloatAccess, std::move(get), std::move(set), {end, 0, 0, 0}, 1, duration);
}

Tween TweenEngine::To(std::function<Vector2()> get, std::function<void(const Vector2&)> set,
                      const Vector2& end, float duration) {
    return MakeAccess<Vector2Access>(kVector2Access, std::move(get), std::move(set), {end.x, end.y, 0, 0}, 2,
                                     duration);
}

Tween TweenEngine::To(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                      const Vector3& end, float duration) {
    return MakeAccess<Vector3Access>(kVector3Access, std::move(get), std::move(set), V4(end), 3, duration);
}

Tween TweenEngine::To(std::function<Color()> get, std::function<void(const Color&)> set, const Color& end,
                      float duration) {
    return MakeAccess<ColorAccess>(kColorAccess, std::move(get), std::move(set), {end.r, end.g, end.b, end.a},
                                   4, duration);
}

Tween TweenEngine::Punch(std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                         const Vector3& punch, float duration, float vibrato, float elasticity) {
    // The punch vector travels as the end value; switching the mode before the first step makes
    // Startup take it as an offset and not as a destination.
    Tween t = To(std::move(get), std::move(set), punch, duration);
    TweenNode& n = *t.Node();
    TweenNodeCold& c = _pool->Cold(n.slot);
    n.mode = TweenMode::Punch;
    c.param0 = vibrato;
    // Scales the backswing: 0 removes it, 1 makes it as strong as the forward swing.
    c.param1 = Clamp01(elasticity);
    return t;
}

Sequence TweenEngine::NewSequence() {
    uint32_t slot = Acquire();
    TweenNode& n = _pool->Hot(slot);
    n.kind = TweenKind::Sequence;
    n.ease = Ease::Linear;
    // A new sequence is a root like any tween until it is itself added to another.
    _roots.push_back(slot);
    return Sequence(this, slot, _pool->Cold(slot).generation);
}

// --- Reading and writing values ------------------------------------------------------------------

Vector4 TweenEngine::Read(const TweenNode& n) const {
    return n.property ? n.property->read(n.target) : n.start;
}

// --- Running -------------------------------------------------------------------------------------

namespace {
bool TargetGone(const TweenNode& n) {
    // A tween without a watched id is not counted as gone, however long it runs.
    return n.hasTargetId && !Object::IsAlive(n.targetId);
}

// Runs one callback of a node. The callback is moved out while it runs (it may replace itself or kill
// its own tween) and put back unless it was replaced; nodes are never freed or moved during a callback.
[[gnu::noinline]] void RunCallback(TweenNodePool& pool, TweenNode& n, uint8_t which) {
    std::function<void()>& slot = CallbackOf(pool.Cold(n.slot), which);
    std::function<void()> fn = std::move(slot);
    // A moved-from std::function has an unspecified state, so it is emptied to let the test after
    // the call detect a replacement.
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
    // Worked out again from the slot, since the callback may have changed it.
    n.callbacks =
        slot ? static_cast<uint8_t>(n.callbacks | which) : static_cast<uint8_t>(n.callbacks & ~which);
}

inline void Fire(TweenNodePool& pool, TweenNode& n, uint8_t which) {
    // The bit is in the hot node, so a tween without this callback does not touch the cold part.
    if (n.callbacks & which) RunCallback(pool, n, which);
}

// Writes a value tween's value, leaving the components outside its mask as they are now.
inline void WriteValue(TweenNode& n, const Vector4& value) {
    // One bit per component in use: 3 dims give 7, so a mask of 0xF covers them all and the read
    // below is skipped.
    const uint8_t meaningful = static_cast<uint8_t>((1u << n.dims) - 1u);
    if ((n.mask & meaningful) == meaningful) {
        n.property->write(n.target, value);
        return;
    }
    Vector4 v = value;
    // With 3 dims and mask 2, x and z are taken from the target as it is now and y from the tween,
    // so tweens on separate axes can share a property.
    const Vector4 cur = n.property->read(n.target);
    for (int i = 0; i < 4; ++i)
        if (!(n.mask & (1u << i))) v[i] = cur[i];
    n.property->write(n.target, v);
}

// Progress along the curve at time `t` of loop `loop`: a yoyo runs its odd loops backwards.
inline float Progress(const TweenNode& n, float t, int loop) {
    // In loop 1, t 0.25 becomes 0.75 and t 1 becomes 0, so a yoyo with two loops ends on its start
    // value.
    return n.loopType == LoopType::Yoyo && (loop % 2) == 1 ? 1.0f - t : t;
}

// The value of a Lerp or EulerShortest tween: start + change * eased, onwards by a whole change per
// loop for an incremental one.
inline void ApplyLerp(TweenNode& n, float t, int loop) {
    const float e = Evaluate(n.ease, Progress(n, t, loop), n.overshoot);
    const float base = n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    // With start 0, change 2, loop 2 and an eased 0.5, an incremental tween gives 0 + 2 * 2.5 = 5.
    WriteValue(n, n.start + n.change * (base + e));
}

}  // namespace

void TweenEngine::Write(TweenNode& n, const Vector4& value) {
    if (n.property) WriteValue(n, value);
}

void TweenEngine::Startup(TweenNode& n) {
    // Runs at the first step and not when the tween is made, so a tween waiting for a delay or a
    // place in a sequence starts from where the target is by then.
    n.started = true;
    if (n.kind != TweenKind::Value) return;
    TweenNodeCold& c = _pool->Cold(n.slot);
    switch (n.mode) {
        case TweenMode::Lerp:
            if (!n.hasFrom) n.start = Read(n);
            // From start 2 with end 5 the change is 3; if relative, the change is 5 and the tween
            // ends at 7.
            n.change = n.relative ? c.end : c.end - n.start;
            break;
        case TweenMode::EulerShortest:
            if (!n.hasFrom) n.start = Read(n);
            if (n.relative) {
                n.change = c.end;
            } else {
                // The change is taken per angle through DeltaAngle, so it need not equal end minus
                // start. Only x, y and z are angles, hence the cleared w.
                for (int i = 0; i < 3; ++i) n.change[i] = DeltaAngle(n.start[i], c.end[i]);
                n.change.w = 0.0f;
            }
            break;
        case TweenMode::BlendRotate:
            // The end is a rotation to add, so no start is read; blendApplied records how much of
            // it the target already has.
            n.change = c.end;
            c.blendApplied = Vector4(0.0f);
            break;
        case TweenMode::Punch:
        case TweenMode::Shake:
            // The punch vector or the shake strength, where the pass finds it.
            n.start = Read(n);
            n.change = c.end;
            break;
        case TweenMode::Jump:
            // Reads the target even after SetFrom, which has already written its value there.
            n.start = Read(n);
            n.change = n.relative ? c.end : c.end - n.start;
            break;
        case TweenMode::Path: {
            // The path begins at the target's position at this moment, so it cannot be built
            // earlier. When the build fails the tween still runs its time and callbacks.
            n.start = Read(n);
            std::string error;
            if (!c.path.Build(V3(n.start), &error))
                Log::Error("Path tween: " + error + "; the tween leaves its target where it is.");
            break;
        }
    }
}

void TweenEngine::Apply(TweenNode& n, float t, int loop) {
    if (n.mode == TweenMode::Lerp || n.mode == TweenMode::EulerShortest)
        ApplyLerp(n, t, loop);
    else
        ApplyRare(n, t, Progress(n, t, loop));
}

// Takes both the raw time and the yoyo-adjusted progress. Punch and shake fade with the raw time,
// so they die away in odd loops too; the other modes follow the progress.
void TweenEngine::ApplyRare(TweenNode& n, float t, float p) {
    TweenNodeCold& c = _pool->Cold(n.slot);
    switch (n.mode) {
        case TweenMode::Lerp:
        case TweenMode::EulerShortest:
            break;
        case TweenMode::BlendRotate: {
            // This mode goes round the property, so its target has to be a Transform.
            auto* tr = static_cast<Transform*>(n.target);
            Vector4 want = n.change * Evaluate(n.ease, p, n.overshoot);
            // Take back what this tween added so far and add the new amount, leaving whatever other
            // rotations did to the target in between.
            Quaternion delta = glm::inverse(FromEuler(V3(c.blendApplied))) * FromEuler(V3(want));
            // Multiplying on the right turns about the target's own axes; normalizing stops
            // rounding errors from building up over many frames.
            tr->SetLocalRotation(glm::normalize(tr->LocalRotation() * delta));
            c.blendApplied = want;
            break;
        }
        case TweenMode::Punch: {
            if (t >= 1.0f) {
                WriteValue(n, n.start);
                break;
            }
            // param0 counts half swings. With 4, t 0.125 gives w 1 and f 0.875; t 0.375 gives w
            // -1, and with param1 0.5 f is 0.625 * -0.5 = -0.3125.
            float w = std::sin(kPi * c.param0 * t);
            float f = (1.0f - t) * (w >= 0.0f ? w : c.param1 * w);
            WriteValue(n, n.start + n.change * f);
            break;
        }
        case TweenMode::Shake: {
            if (t >= 1.0f) {
                WriteValue(n, n.start);
                break;
            }
            // Splits time into noise steps: with param0 10 and t 0.25, k is 2.5, so the offset
            // lies halfway between steps 2 and 3, scaled by 0.75 as the shake fades.
            float k = t * (c.param0 > 0.0f ? c.param0 : 1.0f);
            auto i = static_cast<uint32_t>(k);
            float f = k - static_cast<float>(i);
            Vector4 offset(0.0f);
            for (uint32_t a = 0; a < 3; ++a)
                offset[a] = Lerp(Noise(c.seed, i, a), Noise(c.seed, i + 1, a), f) * n.change[a] * (1.0f - t);
            WriteValue(n, n.start + offset);
            break;
        }
        case TweenMode::Jump: {
            float e = Evaluate(n.ease, p, n.overshoot);
            Vector4 v = n.start + n.change * e;
            // At both ends, and where an ease overshoots them, no arc is added, so the jump lands
            // on its plain value.
            if (e < 1.0f && e > 0.0f) {
                float hops = c.param1 < 1.0f ? 1.0f : c.param1;
                float f = e * hops - std::floor(e * hops);
                // The parabola peaks at 1 in mid-hop. With two hops, e 0.25 gives f 0.5 and the
                // full height param0, while e 0.5 gives f 0, the touch-down between them.
                v.y += c.param0 * 4.0f * f * (1.0f - f);
            }
            WriteValue(n, v);
            break;
        }
        case TweenMode::Path:
            if (c.path.IsBuilt()) WriteValue(n, V4(c.path.PointAt(Evaluate(n.ease, p, n.overshoot))));
            break;
    }
}

void TweenEngine::RewindChildren(TweenNode& seq) {
    // Back to the start of the timeline, latest first, so the earliest tween of a property wins.
    const std::vector<uint32_t>& children = _pool->Cold(seq.slot).children;
    for (size_t i = children.size(); i-- > 0;) {
        TweenNode& c = _pool->Hot(children[i]);
        if (c.killed) continue;
        // A child that has not started has no start value and has moved nothing. The started flag
        // stays set, so later loops reuse the same start and do not call OnStart again.
        if (c.started && c.kind == TweenKind::Value && !TargetGone(c)) Apply(c, 0.0f, 0);
        if (c.kind == TweenKind::Sequence) RewindChildren(c);
        // Without this GotoSequence would skip the child in the next loop, callback nodes
        // included.
        c.completed = false;
        c.completedLoops = 0;
        c.elapsed = 0.0f;
    }
    _pool->Cold(seq.slot).seqPosition = 0.0f;
}

void TweenEngine::GotoSequence(TweenNode& s, float local) {
    TweenNodeCold& sc = _pool->Cold(s.slot);
    for (size_t i = 0; i < sc.children.size(); ++i) {
        const uint32_t c = sc.children[i];
        TweenNode& ch = _pool->Hot(c);
        // A finished child is not written again, which leaves its property free for later
        // children.
        if (ch.killed || ch.completed) continue;
        // Time on the child's own clock: at local 2.5, a child placed at 2 gets 0.5. A child the
        // frame jumped past gets more than its length, and Goto then lands it on its end.
        float rel = local - _pool->Cold(c).seqStart;
        if (rel < -kTimeEpsilon) continue;
        // A child let in early by the epsilon must still start at 0, as Goto expects no negative
        // position.
        if (rel < 0.0f) rel = 0.0f;
        if (TargetGone(ch)) {
            // Only this child ends; the sequence keeps its length and carries on with the rest.
            KillNode(c, false);
            continue;
        }
        ch.elapsed = rel;
        Goto(ch, rel);
        // The child's callbacks may have killed this sequence, and with it the children still to
        // come.
        if (s.killed) return;
    }
    sc.seqPosition = local;
}

void TweenEngine::Goto(TweenNode& n, float position) {
    if (n.kind == TweenKind::Callback) {
        // Fires once per pass over the timeline; RewindChildren clears the flag for the next loop.
        if (!n.completed) {
            n.completed = true;
            Fire(*_pool, n, kOnComplete);
        }
        return;
    }
    if (!n.started) {
        Startup(n);
        Fire(*_pool, n, kOnStart);
        // Every callback may kill its own tween, so the flag is tested after each one before going
        // on.
        if (n.killed) return;
    }
    const bool endless = n.loops < 0;
    const float d = n.duration;
    int loop = 0;
    float t = 1.0f;
    bool done = false;
    if (d <= 0.0f) {
        // A zero length would allow no division: a finite tween goes straight to its last loop and
        // is done, an endless one holds its end value without finishing.
        loop = endless ? 0 : n.loops - 1;
        done = !endless;
    } else if (!endless && position >= d * static_cast<float>(n.loops) - kTimeEpsilon) {
        // Staying in the last loop with t 1 writes the end value; dividing would give t 0 of a
        // loop that does not exist.
        loop = n.loops - 1;
        done = true;
    } else {
        // Positions are never negative, so truncating is the floor.
        const float cycles = position * n.invDuration;
        // At position 2.25 with 1 s loops, loop is 2 and t is 0.25.
        loop = static_cast<int>(cycles);
        t = cycles - static_cast<float>(loop);
    }

    // Loops that ended since the last frame.
    const int finished = done ? n.loops : loop;
    // One long frame can pass several loops, and each still gets its step callback: from 0
    // completed loops, position 2.25 fires twice.
    while (n.completedLoops < finished) {
        if (n.kind == TweenKind::Sequence) {
            // Runs the timeline to its end first, so children and callbacks near the end are not
            // lost when a frame crosses the loop boundary.
            GotoSequence(n, d);
            if (n.killed) return;
        }
        ++n.completedLoops;
        Fire(*_pool, n, kOnStepComplete);
        if (n.killed) return;
        // Rewinds only when another loop follows, so the last one leaves the children at their end
        // values.
        if (n.kind == TweenKind::Sequence && (endless || n.completedLoops < n.loops)) RewindChildren(n);
    }

    if (n.kind == TweenKind::Sequence) {
        GotoSequence(n, done ? d : t * d);
        if (n.killed) return;
    } else if (n.mode == TweenMode::Lerp || n.mode == TweenMode::EulerShortest) {
        ApplyLerp(n, t, loop);
    } else {
        ApplyRare(n, t, Progress(n, t, loop));
    }
    Fire(*_pool, n, kOnUpdate);
    if (n.killed) return;
    if (done && !n.completed) {
        // Set before the callback, so a Kill(true) from inside it does not complete the tween a
        // second time.
        n.completed = true;
        Fire(*_pool, n, kOnComplete);
    }
}

void TweenEngine::KillNode(uint32_t slot, bool complete) {
    TweenNode& n = _pool->Hot(slot);
    // Makes a repeated kill harmless, for instance when a search finds both a sequence and its
    // child.
    if (!n.inUse || n.killed) return;
    if (complete && !n.completed) {
        if (n.loops >= 0) {
            n.elapsed = n.duration * static_cast<float>(n.loops);
            // Going through Goto brings the start, remaining steps, final value and callbacks in
            // their usual order, and passes over what is left of the delay.
            Goto(n, n.elapsed);
        } else {
            // An endless tween completes at the end of the loop it is in.
            if (!n.started) Startup(n);
            if (n.kind == TweenKind::Sequence)
                GotoSequence(n, n.duration);
            else
                Apply(n, 1.0f, n.completedLoops);
            n.completed = true;
            Fire(*_pool, n, kOnComplete);
        }
        // A callback during completion may already have killed the node; going on would call
        // OnKill twice.
        if (n.killed) return;
    }
    // Marked before any OnKill runs, so a callback that kills this tween again returns at once.
    // The slot itself stays taken until the sweep.
    n.killed = true;
    _rootsChanged = true;
    for (uint32_t c : _pool->Cold(slot).children) KillNode(c, false);
    Fire(*_pool, n, kOnKill);
}

void TweenEngine::OnUpdate() {
    if (!_engine) return;
    const Time& time = _engine->time();
    const uint64_t frame = time.FrameCount();
    const float scaled = time.DeltaTime();
    const float unscaled = time.UnscaledDeltaTime();
    const TweenNodePool& pool = *_pool;
    const size_t count = _roots.size();  // tweens made by callbacks below wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        TweenNode& n = pool.Hot(_roots[i]);
        // A node with a parent may still be listed here until the next sweep, but its sequence
        // drives it now.
        if (!n.inUse || n.killed || n.parent != kNoNode || n.paused || n.createdFrame == frame) continue;
        if (TargetGone(n)) {
            KillNode(n.slot, false);
            continue;
        }
        float dt = n.unscaled ? unscaled : scaled;
        // At time scale 0 a scaled tween stands still, with no callbacks and without becoming
        // locked.
        if (dt <= 0.0f) continue;
        // From the first step on, even within its delay, a sequence takes no more children.
        n.locked = true;
        if (n.delayElapsed < n.delay) {
            n.delayElapsed += dt;
            if (n.delayElapsed < n.delay - kTimeEpsilon) continue;
            // Time beyond the delay is not lost: with 0.49 of 0.5 s waited and a frame of 0.016,
            // the tween starts 0.006 s in.
            dt = n.delayElapsed > n.delay ? n.delayElapsed - n.delay : 0.0f;
            n.delayElapsed = n.delay;
        }
        n.elapsed += dt;
        Goto(n, n.elapsed);
        // A finished root is ended here, so OnKill follows OnComplete. Finished children stay, as
        // their sequence may loop.
        if (n.completed && !n.killed) KillNode(n.slot, false);
    }
    // Swept after the walk, because releasing earlier could hand a slot still ahead in the list to
    // a tween made by a callback.
    if (_rootsChanged) DropFinished();
}

void TweenEngine::DropFinished() {
    // Drop finished tweens and tweens that moved into sequences; keep the order of the rest.
    _rootsChanged = false;
    size_t w = 0;
    for (size_t i = 0; i < _roots.size(); ++i) {
        const uint32_t slot = _roots[i];
        const TweenNode& n = _pool->Hot(slot);
        // Leaves the list without being released: the slot now belongs to the parent, which frees
        // it with its own.
        if (!n.inUse || n.parent != kNoNode) continue;
        if (n.killed) {
            Release(slot);
            continue;
        }
        // Packs the survivors forward in place: a, b, c with b killed becomes a, c.
        _roots[w++] = slot;
    }
    _roots.resize(w);
}

// --- By target -----------------------------------------------------------------------------------

int TweenEngine::ForTarget(const void* key, bool includeSequenced, const std::function<void(uint32_t)>& fn) {
    // The lists come from the engine's spares and go back after use, so a call allocates nothing once
    // they have grown; `fn` may come back in here (a kill callback killing more), which takes its own.
    std::vector<uint32_t> found, stack;
    found.swap(_spareFound);
    stack.swap(_spareStack);
    found.clear();
    stack.clear();
    for (uint32_t r : _roots) {
        const TweenNode& n = _pool->Hot(r);
        if (!n.inUse || n.killed || n.parent != kNoNode) continue;
        const TweenNodeCold& nc = _pool->Cold(r);
        if (nc.targetKey == key && !TargetGone(n)) found.push_back(r);
        if (includeSequenced && !nc.children.empty()) {
            stack.assign(nc.children.begin(), nc.children.end());
            while (!stack.empty()) {
                uint32_t c = stack.back();
                stack.pop_back();
                const TweenNode& ch = _pool->Hot(c);
                // The children below can be skipped as well, since killing a node kills them too.
                if (ch.killed) continue;
                const TweenNodeCold& chc = _pool->Cold(c);
                if (chc.targetKey == key && !TargetGone(ch)) found.push_back(c);
                stack.insert(stack.end(), chc.children.begin(), chc.children.end());
            }
        }
    }
    // Called after the search is over, because a kill callback may add roots and so invalidate the
    // iteration above. The slots stay valid, as killing does not release them.
    for (uint32_t s : found) fn(s);
    const int count = static_cast<int>(found.size());
    // Keeps the larger buffer, since a nested call may have put its own back in the meantime.
    if (found.capacity() > _spareFound.capacity()) found.swap(_spareFound);
    if (stack.capacity() > _spareStack.capacity()) stack.swap(_spareStack);
    return count;
}

int TweenEngine::Kill(const Object& target, bool complete, bool includeSequenced) {
    // Matches by address, so tweens keyed to a transform are found through the Transform overload.
    // The result counts matches, whatever the callbacks did in between.
    return ForTarget(&target, includeSequenced, [&](uint32_t s) { KillNode(s, complete); });
}
int TweenEngine::Kill(const Transform& target, bool complete, bool includeSequenced) {
    return ForTarget(&target, includeSequenced, [&](uint32_t s) { KillNode(s, complete); });
}
int TweenEngine::Pause(const Object& target) {
    // Looks at roots only, because a sequenced tween moves with its sequence. Tweens already
    // paused are counted too.
    return ForTarget(&target, false, [&](uint32_t s) { _pool->Hot(s).paused = true; });
}
int TweenEngine::Pause(const Transform& target) {
    return ForTarget(&target, false, [&](uint32_t s) { _pool->Hot(s).paused = true; });
}
int TweenEngine::Play(const Object& target) {
    return ForTarget(&target, false, [&](uint32_t s) { _pool->Hot(s).paused = false; });
}
int TweenEngine::Play(const Transform& target) {
    return ForTarget(&target, false, [&](uint32_t s) { _pool->Hot(s).paused = false; });
}

bool TweenEngine::IsTweening(const Object& target) const {
    for (uint32_t r : _roots) {
        const TweenNode& n = _pool->Hot(r);
        // Sees stand-alone tweens and whole sequences keyed to the target, paused or waiting ones
        // included, but not tweens inside a sequence.
        if (n.inUse && !n.killed && n.parent == kNoNode && _pool->Cold(r).targetKey == &target) return true;
    }
    return false;
}
bool TweenEngine::IsTweening(const Transform& target) const {
    for (uint32_t r : _roots) {
        const TweenNode& n = _pool->Hot(r);
        if (n.inUse && !n.killed && n.parent == kNoNode && _pool->Cold(r).targetKey == &target) return true;
    }
    return false;
}

void TweenEngine::KillAll(bool complete) {
    // Fixed beforehand, so tweens made by the callbacks of this call survive it. Slots are
    // released at the next sweep.
    const size_t count = _roots.size();
    for (size_t i = 0; i < count; ++i) {
        const TweenNode& n = _pool->Hot(_roots[i]);
        if (n.inUse && n.parent == kNoNode) KillNode(_roots[i], complete);
    }
}

size_t TweenEngine::ActiveCount() const {
    size_t c = 0;
    for (uint32_t r : _roots) {
        const TweenNode& n = _pool->Hot(r);
        // A sequence counts as one however many children it has.
        if (n.inUse && !n.killed && n.parent == kNoNode) ++c;
    }
    return c;
}

}  // namespace engine
