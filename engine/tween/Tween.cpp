/*
 * Every call here first turns the handle's engine, slot and generation into a live pooled node,
 * then reads or changes that node; when nothing resolves, getters give neutral values and setters
 * do nothing. Fields used while running sit in the node itself, while target keys, callbacks and
 * child lists sit in the pool's cold part under the same slot. Sequence methods link existing
 * nodes under a parent by slot and grow its timeline. Structure has to be settled before the first
 * advance, which locks a sequence.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenEngine.h"
#include "engine/tween/internal/TweenNode.h"
#include "engine/tween/internal/TweenNodePool.h"

namespace engine {

// A default-made handle has no engine and gives null. Resolve again in each call instead of
// storing the pointer, because a slot is reused once its tween is gone.
TweenNode* Tween::Node() const {
    return _engine ? _engine->Resolve(_slot, _generation) : nullptr;
}

bool Tween::IsActive() const {
    return Node() != nullptr;
}
bool Tween::IsPlaying() const {
    TweenNode* n = Node();
    return n && !n->paused;
}
bool Tween::IsComplete() const {
    TweenNode* n = Node();
    return n && n->completed;
}
float Tween::Duration(bool includeLoops) const {
    TweenNode* n = Node();
    if (!n) return 0.0f;
    if (!includeLoops) return n->duration;
    // Loops multiply the length and the delay is left out: 0.5 s with 4 loops gives 2 s.
    return n->loops < 0 ? -1.0f : n->duration * static_cast<float>(n->loops);
}
float Tween::Elapsed() const {
    TweenNode* n = Node();
    return n ? n->elapsed : 0.0f;
}
int Tween::CompletedLoops() const {
    TweenNode* n = Node();
    return n ? n->completedLoops : 0;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenNode* n = Node()) {
        n->ease = ease;
        n->overshoot = overshoot;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    TweenNode* n = Node();
    // A child's delay was folded into its start position when it was added, so changing it
    // afterwards would have no meaning.
    if (n && n->parent == kNoNode && !n->started) n->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenNode* n = Node()) {
        // Add has already sized the parent's timeline from duration times loops, so a later change
        // would no longer fit it.
        if (n->parent != kNoNode) {
            Log::Warning("Tween.SetLoops: the tween is already in a sequence; its loops are fixed.");
            return *this;
        }
        // Keeps loops at -1 or at least 1, which Goto relies on: -5 becomes -1, 0 becomes 1, and 3
        // stays 3.
        n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        n->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (TweenNode* n = Node()) n->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (TweenNode* n = Node()) n->relative = relative;
    return *this;
}

namespace {
bool TakesFrom(const TweenNode& n) {
    // Punches and shakes read their own start in Startup, and BlendRotate works without one.
    return n.kind == TweenKind::Value && n.mode != TweenMode::Punch && n.mode != TweenMode::Shake &&
           n.mode != TweenMode::BlendRotate;
}
}  // namespace

Tween& Tween::SetFrom(float value) {
    return SetFrom(Color(value, 0.0f, 0.0f, value));
}
Tween& Tween::SetFrom(const Vector2& value) {
    return SetFrom(Vector3(value.x, value.y, 0.0f));
}
Tween& Tween::SetFrom(const Vector3& value) {
    return SetFrom(Color(value.x, value.y, value.z, 0.0f));
}
Tween& Tween::SetFrom(const Color& value) {
    TweenNode* n = Node();
    if (!n || !TakesFrom(*n)) return *this;
    Vector4 v(value.r, value.g, value.b, value.a);
    // A single-value fade of a colour carries its value in w; everything else in x first.
    if (n->dims == 1) v = Vector4(value.r, 0.0f, 0.0f, 0.0f);
    // Mask 8 is bit 3, the w component, so SetFrom(0.5f) on such a tween becomes (0, 0, 0, 0.5).
    if (n->dims == 4 && n->mask == 8) v = Vector4(0.0f, 0.0f, 0.0f, value.r);
    n->start = v;
    // Stops Startup from reading a Lerp or EulerShortest start over this one. Jump and Path tweens
    // read the target again, and find the value written below.
    n->hasFrom = true;
    _engine->Write(*n, v);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (TweenNode* n = Node()) {
        // The address is what Kill, Pause and Play compare; the id is what tells whether the
        // target still lives.
        _engine->_pool->Cold(_slot).targetKey = &target;
        n->targetId = target.Id();
        n->hasTargetId = true;
    }
    return *this;
}
Tween& Tween::SetTarget(const Transform& target) {
    if (TweenNode* n = Node()) {
        _engine->_pool->Cold(_slot).targetKey = &target;
        // A transform is matched by its own address, but its lifetime is followed through its game
        // object.
        n->targetId = target.gameObject().Id();
        n->hasTargetId = true;
    }
    return *this;
}

namespace {
// Sets one callback and keeps the node's record of which are set.
void SetCallback(TweenNode& n, std::function<void()>& slot, uint8_t which, std::function<void()> fn) {
    // The bit must agree with the slot: Fire tests the bit alone, and RunCallback then calls the
    // function without checking that it is set. An empty function clears the bit.
    slot = std::move(fn);
    n.callbacks =
        slot ? static_cast<uint8_t>(n.callbacks | which) : static_cast<uint8_t>(n.callbacks & ~which);
}
}  // namespace

Tween& Tween::OnStart(std::function<void()> fn) {
    if (TweenNode* n = Node()) SetCallback(*n, _engine->_pool->Cold(_slot).onStart, kOnStart, std::move(fn));
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenNode* n = Node())
        SetCallback(*n, _engine->_pool->Cold(_slot).onUpdate, kOnUpdate, std::move(fn));
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenNode* n = Node())
        SetCallback(*n, _engine->_pool->Cold(_slot).onStepComplete, kOnStepComplete, std::move(fn));
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenNode* n = Node())
        SetCallback(*n, _engine->_pool->Cold(_slot).onComplete, kOnComplete, std::move(fn));
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (TweenNode* n = Node()) SetCallback(*n, _engine->_pool->Cold(_slot).onKill, kOnKill, std::move(fn));
    return *this;
}

void Tween::Pause() {
    if (TweenNode* n = Node()) n->paused = true;
}
void Tween::Play() {
    if (TweenNode* n = Node()) n->paused = false;
}
void Tween::Kill(bool complete) {
    // KillNode takes a bare slot, so the generation has to be checked here or an old handle could
    // end the slot's next tween.
    if (Node()) _engine->KillNode(_slot, complete);
}

WaitUntil Tween::WaitForCompletion() const {
    // The predicate holds its own copy of the handle, so it may outlive this one. IsComplete
    // matters for a sequenced tween, which stays active after its end.
    Tween self = *this;
    return WaitUntil([self] { return !self.IsActive() || self.IsComplete(); });
}

// --- Sequence ------------------------------------------------------------------------------------

bool Sequence::Add(float at, Tween tween, bool isJoin) {
    // All checks come before the first change, so a refused add leaves both nodes as they were.
    TweenNode* s = Node();
    if (!s || s->kind != TweenKind::Sequence) {
        Log::Warning("Sequence: the sequence is no longer active; nothing was added.");
        return false;
    }
    // Slots index one engine's pool, so a handle from another engine would name an unrelated node
    // here.
    TweenNode* c = tween._engine == _engine ? tween.Node() : nullptr;
    if (!c) {
        Log::Warning(
            "Sequence: the tween to add is not active in this sequence's engine; nothing was added.");
        return false;
    }
    if (s->locked) {
        Log::Warning("Sequence: the sequence has begun or is nested in another and takes no more tweens.");
        return false;
    }
    // One parent per node, and a nested sequence is locked, so the links form a tree that
    // recursive walks can finish.
    if (c == s || c->parent != kNoNode) {
        Log::Warning("Sequence: the tween is already in a sequence; a tween joins one sequence only.");
        return false;
    }
    if (c->started || c->elapsed > 0.0f || c->delayElapsed > 0.0f) {
        Log::Warning("Sequence: the tween has already begun to play and cannot join a sequence.");
        return false;
    }
    (void)isJoin;
    // The child's delay becomes part of its position: at 2 s with a 0.5 s delay it starts at 2.5
    // s.
    const float position = (at > 0.0f ? at : 0.0f) + c->delay;
    TweenNodePool& pool = *_engine->_pool;
    c->delay = 0.0f;
    c->parent = _slot;
    pool.Cold(tween._slot).seqStart = position;
    c->locked = true;
    if (c->loops < 0) c->loops = 1;  // an endless tween would never let the sequence end
    pool.Cold(_slot).lastInsert = position;
    const float length = c->duration * static_cast<float>(c->loops);
    // The timeline only grows: in a 3 s sequence, a 1 s tween at 0.5 changes nothing, while one at
    // 2.5 makes it 3.5 s.
    if (position + length > s->duration) s->SetDuration(position + length);
    // Children run in the order they were added, so of two writing one property in the same frame
    // the later added wins.
    pool.Cold(_slot).children.push_back(tween._slot);
    _engine->_rootsChanged = true;  // the tween leaves the engine's list of stand-alone tweens
    return true;
}

Sequence& Sequence::Append(Tween tween) {
    TweenNode* s = Node();
    Add(s ? s->duration : 0.0f, tween, false);
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    TweenNode* s = Node();
    // Starts with the last added item, after that item's delay.
    Add(s ? _engine->_pool->Cold(_slot).lastInsert : 0.0f, tween, true);
    return *this;
}
Sequence& Sequence::Insert(float seconds, Tween tween) {
    Add(seconds, tween, false);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    TweenNode* s = Node();
    if (s && !s->locked && seconds > 0.0f) {
        // A Join after the gap starts where the gap starts: with 2 s plus a 1 s interval, Join
        // goes to 2 and Append to 3.
        _engine->_pool->Cold(_slot).lastInsert = s->duration;
        s->SetDuration(s->duration + seconds);
    }
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    TweenNode* s = Node();
    return InsertCallback(s ? s->duration : 0.0f, std::move(fn));
}
Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    TweenNode* s = Node();
    // Checked before Acquire, so a refused callback does not leave a node behind.
    if (!s || s->locked) {
        Log::Warning("Sequence: the sequence has begun or is nested in another and takes no more callbacks.");
        return *this;
    }
    uint32_t slot = _engine->Acquire();
    TweenNode& cb = _engine->_pool->Hot(slot);
    cb.kind = TweenKind::Callback;
    SetCallback(cb, _engine->_pool->Cold(slot).onComplete, kOnComplete, std::move(fn));
    // Listed as a stand-alone tween first, so Add can treat it like any other; the next sweep
    // takes it off the list.
    _engine->_roots.push_back(slot);
    Add(seconds, _engine->Handle(slot), false);
    return *this;
}

const EnumTable<LoopType>& NameTable(LoopType) {
    using E = LoopType;
    static constexpr EnumEntry<E> names[] = {
        {E::Restart, "Restart"}, {E::Yoyo, "Yoyo"}, {E::Incremental, "Incremental"}};
    // Static storage keeps the returned reference valid; the unnamed parameter serves to pick the
    // overload.
    static constexpr EnumTable<E> table("LoopType", names);
    return table;
}

}  // namespace engine
