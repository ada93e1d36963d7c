#pragma once
// A picture for UI images: a region of a texture. Sprites are assets that live for the whole run;
// images point at them without owning them.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct Sprite {
    /// Name the sprite is known by in content.
    std::string name;
    /// Texture file (or texture asset name) the renderer loads the pixels from.
    std::string texture;
    /// Size of the region in texture pixels; an image's native size.
    Vector2 size{0.0f};
    /// Region in texture coordinates: (u0, v0, u1, v1), v up.
    Vector4 uv{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
