#pragma once
// A UI rectangle filled with a sprite (tinted by its colour) or, without a sprite, with its colour.
#include "engine/ui/Graphic.h"

namespace engine {

struct Sprite;

class Image final : public Graphic {
public:
    /// The picture shown; none draws a plain coloured rectangle. Not owned.
    const Sprite* sprite = nullptr;
    /// Radius of rounded corners in canvas units (0: square corners).
    float cornerRadius = 0.0f;
    /// Keep the sprite's aspect ratio inside the rectangle instead of stretching it.
    bool preserveAspect = false;

    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* s) { sprite = s; }
    /// Sizes the object's RectTransform to the sprite's pixel size (nothing without a sprite or rect).
    void SetNativeSize();
};

}  // namespace engine
