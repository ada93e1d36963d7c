#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are sums of float deltas; a wait that is over by a rounding error counts as over.
constexpr double kTimeSlack = 1e-6;

bool IsTimed(const RoutineWait& w) {
    return w.kind == RoutineWait::Kind::ScaledTime || w.kind == RoutineWait::Kind::UnscaledTime;
}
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
    // Ids grow, so the newest entry is last and the awake list stays ascending.
    (_inPass ? _launched : _awake).push_back(_entries.size() - 1);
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

bool RoutineScheduler::Sleep(size_t index) {
    Entry& e = _entries[index];
    const RoutineWait& w = e.handle.promise().wait;
    if (!IsTimed(w)) return false;
    std::vector<Sleeper>* queue = w.kind == RoutineWait::Kind::ScaledTime     ? &_scaledSleepers
                                  : w.kind == RoutineWait::Kind::UnscaledTime ? &_unscaledSleepers
                                                                              : nullptr;
    if (!queue) return false;
    queue->push_back({w.deadline, e.id});
    std::push_heap(queue->begin(), queue->end());
    e.asleep = true;
    ++_sleeping;
    return true;
}

void RoutineScheduler::WakeDue(std::vector<Sleeper>& queue, double now) {
    while (!queue.empty() && now + kTimeSlack >= queue.front().deadline) {
        const uint64_t id = queue.front().id;
        std::pop_heap(queue.begin(), queue.end());
        queue.pop_back();
        size_t at = Find(id);
        if (at == SIZE_MAX || !_entries[at].asleep) continue;  // stopped while asleep
        _entries[at].asleep = false;
        --_sleeping;
        _due.push_back(at);
    }
}

void RoutineScheduler::ResumeReady(uint64_t frame) {
    _frame = frame;
    ++_depth;
    _inPass = true;
    _due.clear();
    WakeDue(_scaledSleepers, _time->Elapsed());
    WakeDue(_unscaledSleepers, _time->UnscaledElapsed());
    std::sort(_due.begin(), _due.end());
    // The awake routines and the ones just woken, merged in start order. Entries started meanwhile
    // are appended to _entries and _launched, so these positions hold through the pass.
    _nextAwake.clear();
    auto visit = [&](size_t i) {
        Entry& e = _entries[i];
        if (e.dead) return;
        if (e.lastFrame != frame) {
            if (e.owner.index != 0 && !Object::IsAlive(e.owner)) {
                MarkDead(i);
                return;
            }
            if (!Ready(e.handle.promise().wait)) {
                if (!Sleep(i)) _nextAwake.push_back(i);
                return;
            }
            e.lastFrame = frame;
            Resume(e.handle);  // may start routines: `e` is not used after this
        }
        // Resumed (or already run by this pass): it sleeps from now on if its new wait is timed.
        const Entry& now = _entries[i];
        if (!now.dead && !(IsTimed(now.handle.promise().wait) && Sleep(i))) _nextAwake.push_back(i);
    };
    if (_due.empty()) {
        for (size_t i : _awake) visit(i);
    } else {
        size_t a = 0, d = 0;
        while (a < _awake.size() || d < _due.size())
            visit(d == _due.size() || (a < _awake.size() && _awake[a] < _due[d]) ? _awake[a++] : _due[d++]);
    }
    _nextAwake.insert(_nextAwake.end(), _launched.begin(), _launched.end());
    _launched.clear();
    _awake.swap(_nextAwake);
    _inPass = false;
    --_depth;
    if (_depth == 0) Collect();
}

void RoutineScheduler::MarkDead(size_t index) {
    Entry& e = _entries[index];
    if (e.dead) return;
    e.dead = true;
    if (e.asleep) {
        e.asleep = false;
        --_sleeping;
    }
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
    // Close the gaps, moving the awake positions along (both lists ascend, so one walk does it).
    size_t out = 0, awakeIn = 0, awakeOut = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        const bool listed = awakeIn < _awake.size() && _awake[awakeIn] == i;
        awakeIn += listed ? 1 : 0;
        if (_entries[i].dead) {
            doomed.push_back(_entries[i].handle);
        } else {
            if (listed) _awake[awakeOut++] = out;
            if (out != i) _entries[out] = _entries[i];
            ++out;
        }
    }
    _entries.resize(out);
    _awake.resize(awakeOut);
    // Stopped sleepers stay in their queue until their deadline; drop them when they are the most.
    if (_scaledSleepers.size() + _unscaledSleepers.size() > 2 * _sleeping + 64) {
        for (auto* queue : {&_scaledSleepers, &_unscaledSleepers}) {
            std::erase_if(*queue, [&](const Sleeper& s) {
                size_t at = Find(s.id);
                return at == SIZE_MAX || !_entries[at].asleep;
            });
            std::make_heap(queue->begin(), queue->end());
        }
    }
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
