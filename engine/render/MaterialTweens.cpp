/*
 * Builds a colour tween from a getter and a setter that reach one property of a shared material.
 */
#include "engine/render/MaterialTweens.h"

#include <functional>

#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

Tween MaterialColor(TweenEngine& tweens, std::shared_ptr<Material> material, std::string_view property,
                    const Color& to, float duration) {
    if (!material)
        return tweens.To(std::function<Color()>{}, std::function<void(const Color&)>{}, to, duration);
    // The name is resolved once here, so the callbacks pass an int at each step instead of hashing
    // text.
    const int id = PropertyToID(property);
    return tweens.To([material, id] { return material->GetColor(id, Color::White()); },
                     [material, id](const Color& c) { material->SetColor(id, c); }, to, duration);
}

}  // namespace engine
