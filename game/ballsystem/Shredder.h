#pragma once
// A trigger volume that removes the balls entering it, silently.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class BallManager;

class Shredder : public engine::Component {
public:
    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    static void Register(engine::TypeRegistry& registry);

private:
    BallManager* _ballManager = nullptr;
};

}  // namespace game
