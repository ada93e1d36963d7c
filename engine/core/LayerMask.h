#pragma once
// A set of the 32 object layers (GameObject::Layer): physics queries and cameras filter by one.
// Content writes it as a list of layer numbers, [0, 5], or "All".
#include <cstdint>
#include <initializer_list>

namespace engine {

struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    /// Every layer.
    static constexpr LayerMask All() { return LayerMask{0xFFFFFFFFu}; }
    /// No layer.
    static constexpr LayerMask None() { return LayerMask{0u}; }
    /// Exactly the given layers (0..31; others are ignored).
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        uint32_t v = 0;
        for (int l : layers)
            if (l >= 0 && l < 32) v |= 1u << l;
        return LayerMask{v};
    }
    /// True if `layer` (0..31) is in the set.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace engine
