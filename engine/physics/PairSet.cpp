/*
 * Empties the pair table and sizes it to a power of two at least twice the expected keys, so
 * masked probing soon meets an empty slot; 40 expected keys need 128 slots.
 */
#include "engine/physics/PairSet.h"

#include <algorithm>

namespace engine {

void PairSet::Reset(size_t expected) {
    size_t want = 64;
    while (want < expected * 2) want *= 2;
    if (_slots.size() < want) _slots.resize(want);
    std::fill(_slots.begin(), _slots.end(), 0);
    _count = 0;
}

}  // namespace engine
