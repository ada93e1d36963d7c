/*
 * Multiplies a small turn onto the local rotation in each update: 90 degrees per second over 0.5 s
 * adds 45.
 */
#include "demo/Spinner.h"

#include <glm/geometric.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace demo {

void Spinner::OnUpdate() {
    // Compares the squared length, since normalising a zero axis would divide by zero.
    if (glm::dot(axis, axis) < 1e-12f) return;
    const float degrees = speed * engine().time().DeltaTime();
    engine::Transform& t = transform();
    t.SetLocalRotation(t.LocalRotation() * engine::AngleAxis(degrees, glm::normalize(axis)));
}

void Spinner::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<Spinner>("Spinner").BS_FIELD(speed).BS_FIELD(axis);
}

}  // namespace demo
