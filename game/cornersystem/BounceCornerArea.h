#pragma once
// The collider side of a bouncer: passes every ball that strikes it on to the nearest IBounce on its
// own object or above it, found when the area is created.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class IBounce;

class BounceCornerArea : public engine::Component {
public:
    /// The bouncer served, or nullptr.
    IBounce* Bouncer() const { return _bounceRef.Get() ? _bounce : nullptr; }

    void OnCreate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    static void Register(engine::TypeRegistry& registry);

private:
    IBounce* _bounce = nullptr;
    engine::Ref<engine::Component> _bounceRef;  // the bouncer as a component, to see it die
};

}  // namespace game
