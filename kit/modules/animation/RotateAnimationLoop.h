#pragma once
// Endless idle rocking: the object's rotation is its rotation when created turned by the Euler angles
// magnitude * sin(timer * speed) degrees, about its own starting axes.
#include "kit/modules/animation/TransformAnimationLoop.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

struct RotationChannel {
    using Value = engine::Quaternion;
    static constexpr auto kGetLocal = &engine::Transform::LocalRotation;
    static constexpr auto kGetWorld = &engine::Transform::Rotation;
    static constexpr auto kSetLocal = &engine::Transform::SetLocalRotation;
    static constexpr auto kSetWorld = &engine::Transform::SetRotation;
    // Start first, so the wobble turns about the object's own starting axes.
    static Value Swing(const Value& start, const engine::Vector3& wave) {
        return start * engine::FromEuler(wave);
    }
};

class RotateAnimationLoop : public TransformAnimationLoop<RotationChannel> {
public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
