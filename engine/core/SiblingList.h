#pragma once
// The ordered children of a transform, or the roots of a scene. Taking an item out costs nothing: it
// leaves a hole, and the holes are closed in one pass the next time the list is read. So removing many
// objects (a scene unload, the engine's end, a parent with thousands of children) is linear in their
// number rather than quadratic. Each item keeps its slot in `_siblingSlot`, so it is found without a
// search; the list is the only writer of that field.
#include <cstddef>
#include <vector>

namespace engine {

template <class T>
class SiblingList {
public:
    /// The items in order, without holes. The reference is valid until the list next changes.
    const std::vector<T*>& Items() const {
        Compact();
        return _items;
    }
    size_t Size() const { return _items.size() - _holes; }
    bool Empty() const { return Size() == 0; }

    void PushBack(T* item) {
        item->_siblingSlot = _items.size();
        _items.push_back(item);
    }
    /// Takes the item out; nothing when it is not in this list.
    void Remove(T* item) {
        if (!Contains(item)) return;
        _items[item->_siblingSlot] = nullptr;
        ++_holes;
        // Holes at the end go at once: removing the last child (a subtree torn down from the back)
        // never waits for a compaction.
        while (!_items.empty() && !_items.back()) {
            _items.pop_back();
            --_holes;
        }
    }
    /// The item's position among the others, or Size() when it is not in this list.
    size_t IndexOf(const T* item) const {
        if (!Contains(item)) return Size();
        Compact();
        return item->_siblingSlot;
    }
    /// Moves the item to `index` (clamped to the list); nothing when it is not in this list.
    void Move(T* item, size_t index) {
        if (!Contains(item)) return;
        Compact();
        const size_t from = item->_siblingSlot;
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(from));
        if (index > _items.size()) index = _items.size();
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), item);
        Renumber(from < index ? from : index);
    }

private:
    bool Contains(const T* item) const {
        return item && item->_siblingSlot < _items.size() && _items[item->_siblingSlot] == item;
    }
    void Compact() const {
        if (_holes == 0) return;
        size_t out = 0;
        for (T* item : _items)
            if (item) _items[out++] = item;
        _items.resize(out);
        _holes = 0;
        Renumber(0);
    }
    void Renumber(size_t from) const {
        for (size_t i = from; i < _items.size(); ++i) _items[i]->_siblingSlot = i;
    }

    // Mutable so that reading (a const operation for the owner) may close the holes.
    mutable std::vector<T*> _items;
    mutable size_t _holes = 0;
};

}  // namespace engine
