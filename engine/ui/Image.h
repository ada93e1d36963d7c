#pragma once
// A UI rectangle filled with a sprite (tinted by its colour) or, without a sprite, with its colour.
#include "engine/content/ContentPath.h"
#include "engine/ui/Graphic.h"

namespace engine {

class TypeRegistry;

class Image final : public Graphic {
public:
    /// The picture shown (an image file under the content folder); none draws a plain rectangle.
    SpritePath sprite;
    /// Radius of rounded corners in canvas units (0: square corners).
    float cornerRadius = 0.0f;
    /// Keep the sprite's aspect ratio inside the rectangle instead of stretching it.
    bool preserveAspect = false;

    const SpritePath& GetSprite() const { return sprite; }
    void SetSprite(SpritePath s) { sprite = std::move(s); }
    /// Sizes the object's RectTransform to the sprite's size in pixels, one canvas unit per pixel.
    /// False (nothing changed, a warning logged) without a sprite, a RectTransform or a readable file.
    bool SetNativeSize();

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
