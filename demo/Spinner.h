#pragma once
// Turns its object about a local axis at a steady speed, on game time (a paused game stops it).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class TypeRegistry;
}

namespace demo {

class Spinner final : public engine::Component {
public:
    /// Degrees per second; negative turns the other way.
    float speed = 90.0f;
    /// The local axis it turns about (normalised when used; a zero axis does nothing).
    engine::Vector3 axis{0.0f, 0.0f, 1.0f};

    void OnUpdate() override;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace demo
