#pragma once
// Where a text sits inside its rectangle (2D) or around its anchor point (world).
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace engine {

enum class TextAlignment : int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The names content and messages use for the values.
const EnumTable<TextAlignment>& NameTable(TextAlignment);

/// Horizontal placement: 0 left, 0.5 centre, 1 right.
inline float HorizontalFraction(TextAlignment a) {
    return static_cast<float>(static_cast<int32_t>(a) % 3) * 0.5f;
}
/// Vertical placement: 0 bottom, 0.5 middle, 1 top.
inline float VerticalFraction(TextAlignment a) {
    return 1.0f - static_cast<float>(static_cast<int32_t>(a) / 3) * 0.5f;
}

}  // namespace engine
