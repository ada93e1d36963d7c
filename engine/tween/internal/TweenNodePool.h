#pragma once
// Storage of the tween engine's nodes: blocks of a fixed number of slots, each block allocated once and
// never moved, so a node stays where it is while callbacks add tweens during the per-frame pass. The
// hot parts of a block lie side by side for the pass to walk; the cold parts follow in their own array.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/internal/TweenNode.h"

namespace engine {

class TweenNodePool {
public:
    /// Slots made so far (in use or free).
    uint32_t Size() const { return _size; }
    TweenNode& Hot(uint32_t slot) const { return _blocks[slot >> kShift]->hot[slot & kMask]; }
    TweenNodeCold& Cold(uint32_t slot) const { return _blocks[slot >> kShift]->cold[slot & kMask]; }
    /// Adds a slot, with a new block when the last one is full; returns it.
    uint32_t Grow() {
        const uint32_t slot = _size++;
        if ((slot & kMask) == 0) _blocks.push_back(std::make_unique<Block>());
        Hot(slot).slot = slot;
        return slot;
    }

private:
    static constexpr uint32_t kShift = 7;
    static constexpr uint32_t kBlockSize = 1u << kShift;
    static constexpr uint32_t kMask = kBlockSize - 1;
    struct Block {
        TweenNode hot[kBlockSize];
        TweenNodeCold cold[kBlockSize];
    };
    std::vector<std::unique_ptr<Block>> _blocks;
    uint32_t _size = 0;
};

}  // namespace engine
