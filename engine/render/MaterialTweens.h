#pragma once
// Tween shortcuts of materials.
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class Material;
class TweenEngine;

/// A colour property of a material ("_BaseColor", "_Color1"...). Materials are shared, so every
/// renderer drawing with this one changes; the tween keeps the material alive while it runs.
Tween MaterialColor(TweenEngine& tweens, std::shared_ptr<Material> material, std::string_view property,
                    const Color& to, float duration);

}  // namespace engine
