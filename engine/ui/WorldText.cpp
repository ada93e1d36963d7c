/*
 * Enters a world label into the engine's UI system when it is enabled and takes it out when it is
 * disabled. Both hooks look the system up afresh and do nothing when the engine has none. The
 * registration describes the label's fields for content.
 */
#include "engine/ui/WorldText.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"

namespace engine {

void WorldText::OnEnable() {
    if (UISystem* ui = engine().GetSystem<UISystem>()) ui->RegisterWorldText(this);
}

// Must mirror OnEnable, because the UI system keeps the raw pointer it was given.
void WorldText::OnDisable() {
    if (UISystem* ui = engine().GetSystem<UISystem>()) ui->UnregisterWorldText(this);
}

void WorldText::Register(TypeRegistry& r) {
    r.RegisterComponent<WorldText>(
         "WorldText", "Draws a string in the world at its object (a gate's multiplier, a goal's count).")
        .BS_FIELD(text, "The string shown.")
        .BS_FIELD(
            fontSize,
            "Height of a line in font pixels, multiplied by worldUnitsPerPixel and the transform's scale.",
            "px")
        .BS_FIELD(worldUnitsPerPixel, "World size of one font pixel.", "units")
        .BS_FIELD(color, "Colour of the text.")
        .BS_FIELD(alignment, "Where the text sits around the object's position.")
        .BS_FIELD(font, "The font file drawn with; none uses the default font.");
}

}  // namespace engine
