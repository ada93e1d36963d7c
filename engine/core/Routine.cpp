/*
 * Supplies memory for coroutine frames and turns each wait into a RoutineWait record on the
 * waiting routine's promise. The await_suspend methods only describe what to wait for, except that
 * awaiting a child also launches it; the timed and child waits reach the scheduler through the
 * promise, so it must be set before they run. Frame memory is recycled through free lists shared
 * by all routines without a lock, so frames must be created and destroyed on one thread.
 */
#include "engine/core/Routine.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

namespace {

// Free lists of coroutine frames by 64-byte size class; frames larger than the last class go to the heap.
constexpr std::size_t kClassSize = 64;
constexpr std::size_t kClasses = 32;

struct FramePool {
    std::vector<void*> free[kClasses];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) std::free(p);
    }
};

FramePool& Pool() {
    static FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    // Rounds up to whole blocks: 100 bytes gives class 2, a 128-byte block. Class 31, 1984 bytes,
    // is the largest pooled.
    std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls < kClasses) {
        auto& list = Pool().free[cls];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        if (void* p = std::malloc(cls * kClassSize)) return p;
        throw std::bad_alloc();
    }
    return ::operator new(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
    // Must match the rounding in operator new, or a block would land in a list of another size.
    std::size_t cls = (size + kClassSize - 1) / kClassSize;
    if (cls < kClasses) {
        Pool().free[cls].push_back(p);
        return;
    }
    ::operator delete(p);
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; since it is caught here, the coroutine goes on to its
        // final suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        // Emptied so that only one Routine destroys the frame.
        o._h = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler* s = parent.promise().scheduler;
    const auto& parentEntry = s->_entries[s->Find(parent.promise().id)];
    childId = s->Launch(child, parentEntry.ownerPtr, parentEntry.owner, parent.promise().id);
    child = {};
    if (!s->IsRunning(childId)) return false;  // finished before its first wait: go on at once
    parent.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0.0, {}, childId};
    return true;
}

bool RoutineHandle::IsRunning() const {
    return _scheduler && _scheduler->IsRunning(_id);
}

void RoutineHandle::Awaiter::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Routine, 0.0, {}, id};
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    // The deadline is absolute: a 0.5 second wait begun at 10.0 ends at 10.5.
    p.wait = RoutineWait{RoutineWait::Kind::ScaledTime, p.scheduler->Now(true) + seconds, {}, 0};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = RoutineWait{RoutineWait::Kind::UnscaledTime, p.scheduler->Now(false) + seconds, {}, 0};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait{};
}

void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Condition, 0.0, std::move(condition), 0};
}

void WaitWhile::await_suspend(Routine::Handle h) {
    auto c = std::move(condition);
    // A Condition wait ends on true, so the test is negated.
    h.promise().wait = RoutineWait{RoutineWait::Kind::Condition, 0.0, [c = std::move(c)] { return !c(); }, 0};
}

}  // namespace engine
