/*
 * Registers the image component and can fit its rectangle to the sprite's pixel size, which it
 * gets from the UI system.
 */
#include "engine/ui/Image.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

bool Image::SetNativeSize() {
    RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (sprite.Empty() || !rt) return false;
    UISystem* ui = engine().GetSystem<UISystem>();
    Vector2 size;
    // Both sizes are known before either axis is written, so a failed lookup leaves the rectangle
    // as it was.
    if (!ui || !ui->SpriteSize(sprite, size)) {
        Log::Warning("Image '" + gameObject().Path() + "': no native size for sprite '" + sprite.path + "'" +
                     (ui ? " (not a readable PNG file)" : " (no UI system)"));
        return false;
    }
    // The setter allows for stretched anchors: with anchors 0 to 1 in a parent 400 wide, a sprite
    // 100 pixels wide gets a sizeDelta.x of -300.
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
    return true;
}

void Image::Register(TypeRegistry& r) {
    r.RegisterComponent<Image, Graphic>("Image",
                                        "Draws a picture, or a plain rounded rectangle, in its UI rectangle.")
        .BS_FIELD(sprite, "The picture shown; none draws a plain rectangle in the colour.")
        .BS_FIELD(cornerRadius, "Radius of rounded corners; 0 keeps them square.", "canvas units")
        .BS_FIELD(preserveAspect,
                  "Keep the picture's proportions inside the rectangle instead of stretching it.");
}

}  // namespace engine
