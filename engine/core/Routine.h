#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine Blink(Light* light) {
//       while (true) {
//           light->Toggle();
//           co_await WaitForSeconds(0.5f);
//       }
//   }
//   StartRoutine(Blink(light));
//
// A routine started on a component runs at once up to its first wait; the engine resumes it after the
// per-frame hooks once its wait is over. Waits: WaitForSeconds (scaled time, stands still at time
// scale 0), WaitForSecondsRealtime (unscaled), NextFrame, WaitUntil / WaitWhile (a condition checked
// every frame), another Routine (started as a child and awaited), a RoutineHandle. Other modules make
// their own waits from WaitUntil (tween completion, for instance).
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

class RoutineScheduler;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledTime, UnscaledTime, Condition, Routine };
    Kind kind = Kind::NextFrame;
    double deadline = 0.0;
    std::function<bool()> condition;  // true when the wait is over
    uint64_t routine = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        RoutineScheduler* scheduler = nullptr;
        uint64_t id = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from a small free list: starting routines in steady play allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up the coroutine frame (the scheduler takes it when the routine starts).
    Handle Release() {
        Handle h = _h;
        _h = {};
        return h;
    }
    bool Valid() const { return static_cast<bool>(_h); }

    /// Awaiting a Routine inside another starts it as a child and waits for it to finish.
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

/// Refers to a started routine; stays safe to use after the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, uint64_t id) : _scheduler(scheduler), _id(id) {}
    /// True while the routine has neither finished nor been stopped.
    bool IsRunning() const;
    uint64_t Id() const { return _id; }
    bool Valid() const { return _id != 0; }

    struct Awaiter {
        uint64_t id;
        bool running;
        bool await_ready() const noexcept { return !running; }
        void await_suspend(Routine::Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    /// Waiting on a handle waits until that routine has ended.
    Awaiter operator co_await() const { return Awaiter{_id, IsRunning()}; }

private:
    RoutineScheduler* _scheduler = nullptr;
    uint64_t _id = 0;
};

/// Waits `seconds` of scaled game time.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of unscaled (real) time.
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the next frame's resume pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits until `condition` returns true (checked at once, then every frame).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Waits while `condition` returns true.
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
