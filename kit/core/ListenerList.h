#pragma once
// An ordered list of listeners without duplicates, for the static buses. A broadcast that finds the
// list changed by one of its listeners stops there with an error line: the remaining listeners are
// not called.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
        _items.push_back(listener);
        ++_version;
    }
    /// Removes if present.
    void Remove(L* listener) {
        auto it = std::find(_items.begin(), _items.end(), listener);
        if (it == _items.end()) return;
        _items.erase(it);
        ++_version;
    }
    /// Replaces the list by an empty one.
    void Reset() {
        _items.clear();
        ++_version;
    }
    bool Contains(L* listener) const {
        return std::find(_items.begin(), _items.end(), listener) != _items.end();
    }
    size_t Count() const { return _items.size(); }
    const std::vector<L*>& Items() const { return _items; }

    /// Calls fn on each listener in order of addition. Returns false if the list changed under it.
    template <class F>
    bool ForEach(const char* bus, F&& fn) const {
        const uint64_t version = _version;
        for (size_t i = 0; i < _items.size(); ++i) {
            fn(_items[i]);
            if (_version != version) {
                detail::ReportListenersChanged(bus);
                return false;
            }
        }
        return true;
    }

private:
    std::vector<L*> _items;
    uint64_t _version = 0;
};

}  // namespace kit
