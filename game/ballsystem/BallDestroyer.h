#pragma once
// A solid surface that destroys the balls hitting it, with the death effect.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BallDestroyer : public engine::Component {
public:
    void OnCollisionEnter(const engine::Collision& collision) override;
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace game
