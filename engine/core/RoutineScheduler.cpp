#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are sums of float deltas; a wait that is over by a rounding error counts as over.
constexpr double kTimeSlack = 1e-6;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

double RoutineScheduler::Now(bool scaled) const {
    return scaled ? _time->Elapsed() : _time->UnscaledElapsed();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    uint64_t id = Launch(routine.Release(), owner, owner ? owner->Id() : ObjectId{}, 0);
    return RoutineHandle(this, id);
}

uint64_t RoutineScheduler::Launch(Routine::Handle h, const Component* owner, ObjectId ownerId,
                                  uint64_t parent) {
    uint64_t id = ++_nextId;
    h.promise().scheduler = this;
    h.promise().id = id;
    Entry e;
    e.handle = h;
    e.owner = ownerId;
    e.ownerPtr = owner;
    e.id = id;
    e.parent = parent;
    e.lastFrame = _frame;  // not resumed again in the pass that started it
    _entries.push_back(e);
    Run(_entries.size() - 1);
    return id;
}

void RoutineScheduler::Run(size_t index) {
    ++_depth;
    Resume(_entries[index].handle);
    --_depth;
    if (_depth == 0) Collect();
}

void RoutineScheduler::Resume(Routine::Handle h) {
    h.resume();
    // A finished child hands control straight back to the parent waiting on it, as a call would.
    while (h.done()) {
        size_t at = Find(h.promise().id);
        if (at == SIZE_MAX) return;
        uint64_t finished = _entries[at].id;
        uint64_t parent = _entries[at].parent;
        MarkDead(at);
        // Only a parent that awaits us from a later frame: one that started us is still inside
        // its await and goes on by itself.
        size_t pat = Find(parent);
        if (pat == SIZE_MAX) return;
        Entry& p = _entries[pat];
        const RoutineWait& w = p.handle.promise().wait;
        if (p.dead || w.kind != RoutineWait::Kind::Routine || w.routine != finished) return;
        if (p.owner.index != 0 && !Object::IsAlive(p.owner)) return;
        p.lastFrame = _frame;
        h = p.handle;
        h.resume();
    }
}

bool RoutineScheduler::Ready(const RoutineWait& w) const {
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledTime:
            return _time->Elapsed() + kTimeSlack >= w.deadline;
        case RoutineWait::Kind::UnscaledTime:
            return _time->UnscaledElapsed() + kTimeSlack >= w.deadline;
        case RoutineWait::Kind::Condition:
            return !w.condition || w.condition();
        case RoutineWait::Kind::Routine:
            return !IsRunning(w.routine);
    }
    return true;
}

void RoutineScheduler::ResumeReady(uint64_t frame) {
    _frame = frame;
    ++_depth;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.dead || e.lastFrame == frame) continue;
        if (e.owner.index != 0 && !Object::IsAlive(e.owner)) {
            MarkDead(i);
            continue;
        }
        if (!Ready(e.handle.promise().wait)) continue;
        e.lastFrame = frame;
        Resume(e.handle);
    }
    --_depth;
    if (_depth == 0) Collect();
}

void RoutineScheduler::MarkDead(size_t index) {
    Entry& e = _entries[index];
    if (e.dead) return;
    e.dead = true;
    _anyDead = true;
}

void RoutineScheduler::Stop(uint64_t id) {
    size_t at = Find(id);
    if (at == SIZE_MAX || _entries[at].dead) return;
    MarkDead(at);
    // Children started by this routine end with it.
    for (size_t i = 0; i < _entries.size(); ++i)
        if (!_entries[i].dead && _entries[i].parent == id) Stop(_entries[i].id);
    if (_depth == 0) Collect();
}

void RoutineScheduler::StopOwner(const Component* owner) {
    bool any = false;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (!_entries[i].dead && _entries[i].ownerPtr == owner) {
            MarkDead(i);
            any = true;
        }
    }
    if (any && _depth == 0) Collect();
}

size_t RoutineScheduler::Find(uint64_t id) const {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const Entry& e, uint64_t v) { return e.id < v; });
    return it != _entries.end() && it->id == id ? static_cast<size_t>(it - _entries.begin()) : SIZE_MAX;
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    size_t at = Find(id);
    return at != SIZE_MAX && !_entries[at].dead;
}

size_t RoutineScheduler::RunningCount() const {
    size_t n = 0;
    for (auto& e : _entries) n += e.dead ? 0 : 1;
    return n;
}

void RoutineScheduler::Collect() {
    if (!_anyDead) return;
    _anyDead = false;
    // Destroying a frame runs destructors of its locals, which may stop other routines: gather first.
    std::vector<Routine::Handle> doomed;
    doomed.swap(_scratch);
    size_t out = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].dead) {
            doomed.push_back(_entries[i].handle);
        } else {
            if (out != i) _entries[out] = _entries[i];
            ++out;
        }
    }
    _entries.resize(out);
    ++_depth;
    for (auto h : doomed) h.destroy();
    --_depth;
    doomed.clear();
    if (_scratch.capacity() < doomed.capacity()) _scratch.swap(doomed);
    if (_anyDead) Collect();
}

void RoutineScheduler::Clear() {
    for (size_t i = 0; i < _entries.size(); ++i) MarkDead(i);
    if (_depth == 0) Collect();
}

}  // namespace engine
