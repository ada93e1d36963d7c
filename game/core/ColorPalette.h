#pragma once
// A colour theme (a data asset): the gate gradient, the background's two colours, the walls', the
// course's and the main background's colours, and the ball and background textures.
#include "engine/content/ContentPath.h"
#include "engine/content/DataAsset.h"
#include "engine/core/Color.h"
#include "engine/core/Gradient.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class ColorPalette : public engine::DataAsset {
public:
    /// Flexible gate colour by length fraction.
    engine::Gradient gateGradient;
    engine::Color backgroundColor1{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color backgroundColor2{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color wallColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color mainColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color backgroundColor{0.0f, 1.0f, 0.0f, 1.0f};
    /// Ball surface and glow.
    engine::TexturePath ballTexture;
    /// Grid pattern of the main background.
    engine::TexturePath backgroundTexture;

    const engine::Gradient& GateGradient() const { return gateGradient; }
    const engine::Color& BackgroundColor1() const { return backgroundColor1; }
    const engine::Color& BackgroundColor2() const { return backgroundColor2; }
    const engine::Color& WallColor() const { return wallColor; }
    const engine::Color& MainColor() const { return mainColor; }
    const engine::Color& BackgroundColor() const { return backgroundColor; }
    const engine::TexturePath& BallTexture() const { return ballTexture; }
    const engine::TexturePath& BackgroundTexture() const { return backgroundTexture; }
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
