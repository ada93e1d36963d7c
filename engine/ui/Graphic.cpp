/*
 * Registers the colour and pointer settings that drawable UI components share; Image names Graphic
 * as its base when it registers itself.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

void Graphic::Register(TypeRegistry& r) {
    r.RegisterComponent<Graphic>("Graphic", "Something a canvas draws in its rectangle (an image or a text).")
        .BS_FIELD(color,
                  "Base colour, multiplied with a control's tint and the alpha of canvas groups above.")
        .BS_FIELD(raycastTarget, "Take taps; when false, taps pass through to what lies below.");
}

}  // namespace engine
