#pragma once
// A multicast event.
//
// Handlers run in subscription order; a handler added twice runs twice; removing a member handler
// takes out the most recent entry with the same receiver and member function (removing one that is
// not there does nothing). Lambdas are added with a handle that removes exactly them.
//
// A broadcast runs over the list as it stood when the broadcast began: handlers added or removed by a
// handler take effect from the next broadcast. Such a change is detected (the list is copied instead
// of changed under the running loop) and reported on the debug log. Handlers whose receiver is an
// engine Object that has been destroyed are skipped.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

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

    /// Adds a member-function handler.
    template <class T>
    void Add(T* receiver, void (T::*method)(Args...)) {
        Entry e;
        e.receiver = receiver;
        static_assert(sizeof(method) <= sizeof(e.method));
        std::memcpy(e.method, &method, sizeof(method));
        if constexpr (std::is_base_of_v<Object, T>) e.receiverId = static_cast<const Object*>(receiver)->Id();
        e.call = [receiver, method](Args... args) { (receiver->*method)(args...); };
        Mutable().push_back(std::move(e));
    }

    /// Removes the most recently added entry with this receiver and method. True if one was removed.
    template <class T>
    bool Remove(T* receiver, void (T::*method)(Args...)) {
        char key[sizeof(Entry::method)] = {};
        std::memcpy(key, &method, sizeof(method));
        if (!_entries) return false;
        for (size_t i = _entries->size(); i-- > 0;) {
            const Entry& e = (*_entries)[i];
            if (e.handle == 0 && e.receiver == receiver && std::memcmp(e.method, key, sizeof key) == 0) {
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
        Entry e;
        e.handle = detail::NextEventHandleId();
        e.call = std::function<void(Args...)>(std::forward<F>(fn));
        EventHandle h{e.handle};
        Mutable().push_back(std::move(e));
        return h;
    }

    /// Removes the lambda added with this handle. True if it was there.
    bool Remove(EventHandle handle) {
        if (!_entries || handle.id == 0) return false;
        for (size_t i = 0; i < _entries->size(); ++i) {
            if ((*_entries)[i].handle == handle.id) {
                auto& list = Mutable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    /// Calls every handler in order.
    void Invoke(Args... args) const {
        if (!_entries || _entries->empty()) return;
        // Holding a reference keeps this list intact if a handler changes the event: Mutable() then
        // copies instead of editing the list we walk.
        std::shared_ptr<const std::vector<Entry>> list = _entries;
        ++_broadcasting;
        struct Guard {
            int& n;
            ~Guard() { --n; }
        } guard{_broadcasting};
        for (const Entry& e : *list) {
            if (e.receiverId.index != 0 && !Object::IsAlive(e.receiverId)) continue;
            e.call(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    /// Number of handlers.
    size_t Count() const { return _entries ? _entries->size() : 0; }
    void Clear() {
        if (_entries) Mutable().clear();
    }

private:
    struct Entry {
        void* receiver = nullptr;
        char method[16] = {};
        ObjectId receiverId;
        uint64_t handle = 0;
        std::function<void(Args...)> call;
    };

    std::vector<Entry>& Mutable() {
        if (!_entries) {
            _entries = std::make_shared<std::vector<Entry>>();
        } else if (_entries.use_count() > 1) {
            if (_broadcasting > 0) detail::ReportEventChangeDuringBroadcast();
            _entries = std::make_shared<std::vector<Entry>>(*_entries);
        }
        return *_entries;
    }

    std::shared_ptr<std::vector<Entry>> _entries;
    mutable int _broadcasting = 0;
};

}  // namespace engine
