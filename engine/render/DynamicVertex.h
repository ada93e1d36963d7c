#pragma once
// A vertex of geometry rebuilt every frame (trails, lines, particles, text): position in world
// space, texture coordinate and colour.
#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

struct DynamicVertex {
    Vector3 position{0.0f};
    Vector2 uv{0.0f};
    Color color;
};

}  // namespace engine
