#pragma once
// A multicast event.
//
// Handlers run in subscription order; a handler added twice runs twice; removing a member handler
// takes out the most recent entry with the same receiver and member function (removing one that is
// not there does nothing). Lambdas are added with a handle that removes exactly them.
//
// A handler may have an owner, an engine Object: a member handler's receiver when it is one, or the
// object given with a lambda. A handler whose owner has been destroyed is skipped, and dropped the next
// time a handler is added. Subscribe adds a handler and returns a Subscription that removes it when it
// ends (destroyed, reassigned or ended by hand), so a member Subscription needs no matching removal.
//
// A broadcast runs over the list as it stood when the broadcast began: handlers added or removed by a
// handler take effect from the next broadcast. Such a change is detected (the list is copied instead
// of changed under the running loop) and reported on the debug log.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace engine {

/// Identifies a lambda handler so it can be removed.
struct EventHandle {
    uint64_t id = 0;
    bool Valid() const { return id != 0; }
};

namespace detail {
void ReportEventChangeDuringBroadcast();
uint64_t NextEventHandleId();
}  // namespace detail

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a member-function handler; skipped once the receiver is destroyed if it is an Object.
    template <class T>
    void Add(T* receiver, void (T::*method)(Args...)) {
        Push(MemberEntry(receiver, method));
    }

    /// Removes the most recently added entry with this receiver and method. True if one was removed.
    template <class T>
    bool Remove(T* receiver, void (T::*method)(Args...)) {
        char key[sizeof(Entry::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        if (!_state) return false;
        const std::vector<Entry>& entries = *_state->entries;
        for (size_t i = entries.size(); i-- > 0;) {
            const Entry& e = entries[i];
            if (e.member && e.receiver == receiver && std::memcmp(e.method, key, sizeof key) == 0) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    /// Adds a lambda (or any callable); keep the handle to remove it.
    template <class F>
    EventHandle Add(F&& fn) {
        Entry e = LambdaEntry(std::forward<F>(fn));
        const EventHandle h{e.handle};
        Push(std::move(e));
        return h;
    }

    /// Adds a lambda on behalf of `owner`: it is skipped once `owner` is destroyed.
    template <class F>
    EventHandle Add(const Object& owner, F&& fn) {
        Entry e = LambdaEntry(std::forward<F>(fn));
        e.owner = owner.Id();
        const EventHandle h{e.handle};
        Push(std::move(e));
        return h;
    }

    /// Removes the lambda added with this handle. True if it was there.
    bool Remove(EventHandle handle) { return _state && RemoveId(*_state, handle.id); }

    /// Adds a member-function handler that stays until the returned subscription ends.
    template <class T>
    Subscription Subscribe(T* receiver, void (T::*method)(Args...)) {
        Entry e = MemberEntry(receiver, method);
        e.handle = detail::NextEventHandleId();
        return PushSubscribed(std::move(e));
    }
    /// Adds a lambda on behalf of `owner` (skipped once it is destroyed) until the subscription ends.
    template <class F>
    Subscription Subscribe(const Object& owner, F&& fn) {
        Entry e = LambdaEntry(std::forward<F>(fn));
        e.owner = owner.Id();
        return PushSubscribed(std::move(e));
    }
    /// Adds a lambda with no owner until the returned subscription ends.
    template <class F>
    Subscription Subscribe(F&& fn) {
        return PushSubscribed(LambdaEntry(std::forward<F>(fn)));
    }

    /// Calls every handler in order.
    void Invoke(Args... args) const {
        if (!_state || _state->entries->empty()) return;
        // Holding the state keeps its broadcast count valid to the end, and holding the list keeps it
        // intact if a handler changes the event: Mutable() then copies instead of editing it.
        std::shared_ptr<State> state = _state;
        std::shared_ptr<const std::vector<Entry>> list = state->entries;
        ++state->broadcasting;
        struct Guard {
            int& n;
            ~Guard() { --n; }
        } guard{state->broadcasting};
        for (const Entry& e : *list) {
            if (e.owner.index != 0 && !Object::IsAlive(e.owner)) continue;
            e.call(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Number of handlers.
    size_t Count() const { return _state ? _state->entries->size() : 0; }
    void Clear() {
        if (_state) Mutable().clear();
    }

private:
    struct Entry {
        void* receiver = nullptr;
        char method[16] = {};
        bool member = false;
        ObjectId owner;       // index 0: none
        uint64_t handle = 0;  // 0 for a member handler added without a subscription
        std::function<void(Args...)> call;
    };
    struct State {
        std::shared_ptr<std::vector<Entry>> entries = std::make_shared<std::vector<Entry>>();
        int broadcasting = 0;
    };

    template <class T>
    static Entry MemberEntry(T* receiver, void (T::*method)(Args...)) {
        Entry e;
        e.receiver = receiver;
        e.member = true;
        static_assert(sizeof(method) <= sizeof(e.method));
        std::memcpy(e.method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) e.owner = static_cast<const Object*>(receiver)->Id();
        e.call = [receiver, method](Args... args) { (receiver->*method)(args...); };
        return e;
    }
    template <class F>
    static Entry LambdaEntry(F&& fn) {
        Entry e;
        e.handle = detail::NextEventHandleId();
        e.call = std::function<void(Args...)>(std::forward<F>(fn));
        return e;
    }

    static std::vector<Entry>& Mutable(State& s) {
        if (s.entries.use_count() > 1) {
            if (s.broadcasting > 0) detail::ReportEventChangeDuringBroadcast();
            s.entries = std::make_shared<std::vector<Entry>>(*s.entries);
        }
        return *s.entries;
    }
    std::vector<Entry>& Mutable() {
        if (!_state) _state = std::make_shared<State>();
        return Mutable(*_state);
    }

    void Push(Entry e) {
        // Handlers of destroyed owners would otherwise pile up on a long-lived event (a wallet heard
        // by every copy of a prefab); adding is where the list may change anyway.
        const auto dead = [](const Entry& x) { return x.owner.index != 0 && !Object::IsAlive(x.owner); };
        std::vector<Entry>& list = Mutable();
        std::erase_if(list, dead);
        list.push_back(std::move(e));
    }
    Subscription PushSubscribed(Entry e) {
        const uint64_t id = e.handle;
        Push(std::move(e));
        return Subscription(std::weak_ptr<void>(std::shared_ptr<void>(_state)), &kOps, id);
    }

    static bool RemoveId(State& s, uint64_t id) {
        if (id == 0) return false;
        const std::vector<Entry>& entries = *s.entries;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].handle == id) {
                auto& list = Mutable(s);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    static bool ContainsId(const State& s, uint64_t id) {
        return id != 0 && std::any_of(s.entries->begin(), s.entries->end(),
                                      [id](const Entry& e) { return e.handle == id; });
    }
    static constexpr Subscription::Ops kOps{
        [](void* s, uint64_t id) { return RemoveId(*static_cast<State*>(s), id); },
        [](const void* s, uint64_t id) { return ContainsId(*static_cast<const State*>(s), id); }};

    std::shared_ptr<State> _state;
};

}  // namespace engine
