#pragma once
// An axis-aligned rectangle: its lower-left corner and its size.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// True when `p` lies inside or on the border.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
