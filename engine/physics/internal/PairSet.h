#pragma once
// A set of collider pairs, each as one key (smaller serial << 32 | larger serial; serials start at 1, so
// 0 marks an empty slot). Open addressing; Reset keeps the memory, so a set rebuilt every step stops
// allocating once it has grown to the largest step.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairSet {
public:
    /// The key of the pair of serials a and b (either order).
    static uint64_t Key(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
    }

    /// Empties the set and makes room for `expected` keys without growing.
    void Reset(size_t expected);
    /// Makes room for `expected` keys without growing, keeping the keys in it.
    void Reserve(size_t expected);
    /// Adds a key (after a first Reset); false if it was there already.
    bool Insert(uint64_t key);
    bool Contains(uint64_t key) const;
    size_t Count() const { return _count; }

private:
    static size_t SlotFor(uint64_t key, size_t mask) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }

    std::vector<uint64_t> _slots;
    size_t _count = 0;
};

// Inline: they run for every touching manifold of every step.
inline bool PairSet::Insert(uint64_t key) {
    size_t mask = _slots.size() - 1;
    for (size_t i = SlotFor(key, mask);; i = (i + 1) & mask) {
        if (_slots[i] == key) return false;
        if (_slots[i] == 0) {
            _slots[i] = key;
            ++_count;
            return true;
        }
    }
}

inline bool PairSet::Contains(uint64_t key) const {
    if (_slots.empty()) return false;
    size_t mask = _slots.size() - 1;
    for (size_t i = SlotFor(key, mask);; i = (i + 1) & mask) {
        if (_slots[i] == key) return true;
        if (_slots[i] == 0) return false;
    }
}

}  // namespace engine
