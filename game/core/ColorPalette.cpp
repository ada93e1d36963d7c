/*
 * Describes the palette asset to the type registry, with a help text for each of its eight fields.
 * There is no logic here: the values are plain data, which ColorManager reads through the getters,
 * except for the gate gradient, which it leaves alone.
 */
#include "game/core/ColorPalette.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void ColorPalette::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<ColorPalette>(
         "ColorPalette",
         "One look of the game: the colours and textures of walls, background, balls and gates.")
        .BS_FIELD(gateGradient, "Flexible gate colour by its length, short (0) to long (1).")
        .BS_FIELD(backgroundColor1, "Top colour of the gradient background.")
        .BS_FIELD(backgroundColor2, "Bottom colour of the gradient background.")
        .BS_FIELD(wallColor, "Colour of the walls.")
        .BS_FIELD(mainColor, "The main colour.")
        .BS_FIELD(backgroundColor, "Colour of the main background surface.")
        .BS_FIELD(ballTexture, "Ball surface and glow.")
        .BS_FIELD(backgroundTexture, "Grid pattern of the main background.");
}

}  // namespace game
