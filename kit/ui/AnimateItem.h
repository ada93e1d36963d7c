#pragma once
// Base of the drop-in entrance animations: plays Animate() whenever its object is enabled and stops
// the animation when it is disabled.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class AnimateItem : public engine::Component {
public:
    /// Play Animate() whenever the object is enabled.
    bool playOnEnable = true;
    engine::Vector3 from{0.0f, 0.0f, 0.0f};
    engine::Vector3 to{1.0f, 1.0f, 1.0f};
    /// Seconds of the tween.
    float duration = 0.25f;
    /// Seconds before it starts.
    float delay = 0.0f;
    engine::Ease ease = engine::Ease::OutBack;

    void OnEnable() override;
    void OnDisable() override;
    /// Starts the animation (also callable from authored events).
    virtual void Animate() = 0;

    static void Register(engine::TypeRegistry& registry);

protected:
    /// Kills the animation's tweens without completing them.
    virtual void ClearAnimation() = 0;
};

}  // namespace kit
