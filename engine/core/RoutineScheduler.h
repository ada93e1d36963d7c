#pragma once
// Runs the routines of one engine: starts them, resumes them when their waits are over and stops them
// with their owners. Frames are destroyed only at safe points, never under a running routine.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : _time(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts `routine` for `owner` and runs it up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    /// Stops a routine and every routine it is waiting on as a child. Unknown ids do nothing.
    void Stop(uint64_t id);
    /// Stops every routine owned by `owner`.
    void StopOwner(const Component* owner);
    /// Resumes, in start order, every routine whose wait is over (once per frame at most). Routines in a
    /// timed wait sleep in a queue ordered by deadline and are not looked at until it passes.
    void ResumeReady(uint64_t frame);
    bool IsRunning(uint64_t id) const;
    /// Number of routines not yet finished or stopped.
    size_t RunningCount() const;
    /// Stops everything.
    void Clear();

    double Now(bool scaled) const;

private:
    friend struct Routine::ChildAwaiter;
    struct Entry {
        Routine::Handle handle;
        ObjectId owner;
        const Component* ownerPtr = nullptr;
        uint64_t id = 0;
        uint64_t parent = 0;
        uint64_t lastFrame = UINT64_MAX;
        bool dead = false;
        bool asleep = false;  // in a sleep queue, left out of _awake
    };

    /// Position of the entry with this id, or SIZE_MAX. Entries stay in start order, which is id order,
    /// so a binary search finds them without an index to keep up.
    size_t Find(uint64_t id) const;
    uint64_t Launch(Routine::Handle h, const Component* owner, ObjectId ownerId, uint64_t parent);
    bool Ready(const RoutineWait& w) const;
    void Run(size_t index);
    void Resume(Routine::Handle h);
    void MarkDead(size_t index);
    void Collect();
    // A routine in a timed wait, ordered by deadline then id (the top of the heap comes first).
    struct Sleeper {
        double deadline;
        uint64_t id;
        bool operator<(const Sleeper& o) const {
            return deadline != o.deadline ? deadline > o.deadline : id > o.id;
        }
    };
    /// Moves the entry at `index` to its sleep queue when it is in a timed wait; false otherwise.
    bool Sleep(size_t index);
    /// Appends to _due the positions of the sleepers of `queue` whose deadline `now` reached.
    void WakeDue(std::vector<Sleeper>& queue, double now);

    const Time* _time;
    std::vector<Entry> _entries;
    // Positions in _entries, ascending, of the routines not asleep in a queue: the ones a frame's pass
    // looks at. Kept in step with _entries when Collect closes gaps.
    std::vector<size_t> _awake;
    std::vector<size_t> _nextAwake;  // _awake being rebuilt by a pass
    std::vector<size_t> _launched;   // started during a pass, awake from the next one
    std::vector<size_t> _due;        // sleepers woken for this pass, ascending
    std::vector<Sleeper> _scaledSleepers, _unscaledSleepers;
    size_t _sleeping = 0;  // live routines in the two queues (the queues may still hold stopped ones)
    bool _inPass = false;
    std::vector<Routine::Handle> _scratch;  // reused by Collect
    uint64_t _nextId = 0;
    uint64_t _frame = 0;
    int _depth = 0;  // > 0 while a routine runs: frames are not destroyed then
    bool _anyDead = false;
};

}  // namespace engine
