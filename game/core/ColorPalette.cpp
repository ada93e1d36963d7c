/*
 * Registers ColorPalette as an asset type rather than a component, with the eight fields content
 * may fill in; the class itself only stores and returns them.
 */
#include "game/core/ColorPalette.h"

#include "engine/content/TypeRegistry.h"

namespace game {

void ColorPalette::Register(engine::TypeRegistry& r) {
    r.RegisterAsset<ColorPalette>("ColorPalette")
        .BS_FIELD(gateGradient)
        .BS_FIELD(backgroundColor1)
        .BS_FIELD(backgroundColor2)
        .BS_FIELD(wallColor)
        .BS_FIELD(mainColor)
        .BS_FIELD(backgroundColor)
        .BS_FIELD(ballTexture)
        .BS_FIELD(backgroundTexture);
}

}  // namespace game
