#pragma once
// Endless idle motion: the object's position swings along a sine wave around where it was created,
// start + magnitude * sin(timer * speed) on each axis (magnitudes in world units).
#include "kit/modules/animation/TransformAnimationLoop.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

struct PositionChannel {
    using Value = engine::Vector3;
    static constexpr auto kGetLocal = &engine::Transform::LocalPosition;
    static constexpr auto kGetWorld = &engine::Transform::Position;
    static constexpr auto kSetLocal = &engine::Transform::SetLocalPosition;
    static constexpr auto kSetWorld = &engine::Transform::SetPosition;
    static Value Swing(const Value& start, const engine::Vector3& wave) { return start + wave; }
};

class MoveAnimationLoop : public TransformAnimationLoop<PositionChannel> {
public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
