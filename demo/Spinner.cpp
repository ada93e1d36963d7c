/*
 * Multiplies a small turn, scaled by game time, onto the object's local rotation every frame.
 */
#include "demo/Spinner.h"

#include <glm/geometric.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace demo {

void Spinner::OnUpdate() {
    // Normalising a zero axis would put NaN into the rotation. This is the squared length, so axes
    // shorter than 1e-6 are skipped.
    if (glm::dot(axis, axis) < 1e-12f) return;
    const float degrees = speed * engine().time().DeltaTime();
    engine::Transform& t = transform();
    // Multiplying on the right turns about the object's own axis, not its parent's.
    t.SetLocalRotation(t.LocalRotation() * engine::AngleAxis(degrees, glm::normalize(axis)));
}

void Spinner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Spinner>("Spinner",
                                 "Turns its object at a steady speed about a local axis, on game time.")
        .BS_FIELD(speed, "How fast it turns; negative turns the other way.", "deg/s")
        .BS_FIELD(axis, "The local axis it turns about; a zero axis does nothing.");
}

}  // namespace demo
