/*
 * Sizes and clears the pair table; its slot count stays a power of two, as the index mask needs.
 */
#include "engine/physics/internal/PairSet.h"

#include <algorithm>

namespace engine {

namespace {
size_t SlotsFor(size_t expected) {
    // At least twice the expected keys: 32 fit in 64 slots, 33 take 128.
    size_t want = 64;
    while (want < expected * 2) want *= 2;
    return want;
}
}  // namespace

void PairSet::Reserve(size_t expected) {
    const size_t want = SlotsFor(expected);
    if (_slots.size() >= want) return;
    std::vector<uint64_t> old(want, 0);
    old.swap(_slots);
    _count = 0;
    // A key's slot depends on the table size, so each is inserted afresh.
    for (uint64_t key : old)
        if (key != 0) Insert(key);
}

void PairSet::Reset(size_t expected) {
    const size_t want = SlotsFor(expected);
    if (_slots.size() < want) _slots.resize(want);
    std::fill(_slots.begin(), _slots.end(), 0);
    _count = 0;
}

}  // namespace engine
