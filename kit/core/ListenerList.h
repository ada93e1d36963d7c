#pragma once
// An ordered list of listeners without duplicates, for the static buses. A broadcast that finds the
// list changed by one of its listeners stops there with an error line: the remaining listeners are
// not called. A listener that is a component and was destroyed without removing itself is skipped and
// dropped at the next change of the list.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/core/InterfaceRef.h"

namespace kit {

namespace detail {
void ReportListenersChanged(const char* bus);
}

template <class L>
class ListenerList {
public:
    /// Appends unless already present.
    void Add(L* listener) {
        if (!listener || Contains(listener)) return;
        DropDestroyed();
        _items.emplace_back(listener);
        ++_version;
    }
    /// Removes if present.
    void Remove(L* listener) {
        auto it = std::find_if(_items.begin(), _items.end(),
                               [&](const InterfaceRef<L>& r) { return r.Get() == listener; });
        if (!listener || it == _items.end()) return;
        _items.erase(it);
        DropDestroyed();
        ++_version;
    }
    /// Replaces the list by an empty one.
    void Reset() {
        _items.clear();
        ++_version;
    }
    bool Contains(L* listener) const {
        return listener && std::any_of(_items.begin(), _items.end(),
                                       [&](const InterfaceRef<L>& r) { return r.Get() == listener; });
    }
    /// Number of live listeners.
    size_t Count() const {
        return static_cast<size_t>(
            std::count_if(_items.begin(), _items.end(), [](const InterfaceRef<L>& r) { return r.Get(); }));
    }

    /// Calls fn on each live listener in order of addition. Returns false if the list changed under it.
    template <class F>
    bool ForEach(const char* bus, F&& fn) const {
        const uint64_t version = _version;
        for (size_t i = 0; i < _items.size(); ++i) {
            L* listener = _items[i].Get();
            if (!listener) continue;
            fn(listener);
            if (_version != version) {
                detail::ReportListenersChanged(bus);
                return false;
            }
        }
        return true;
    }

private:
    void DropDestroyed() {
        std::erase_if(_items, [](const InterfaceRef<L>& r) { return !r.Get(); });
    }

    std::vector<InterfaceRef<L>> _items;
    uint64_t _version = 0;
};

}  // namespace kit
