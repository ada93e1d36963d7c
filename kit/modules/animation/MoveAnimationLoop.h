#pragma once
// Endless idle motion: the object's position swings along a sine wave around where it was created,
// start + magnitude * sin(timer * speed) on each axis (magnitudes in world units).
#include "kit/modules/animation/SineAnimationLoop.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class MoveAnimationLoop : public SineAnimationLoop {
public:
    /// Work on the local position (else the world position).
    bool local = true;

    void OnCreate() override;

    static void Register(engine::TypeRegistry& registry);

protected:
    void Apply(const engine::Vector3& wave) override;

private:
    engine::Vector3 _startPos{0.0f};
};

}  // namespace kit
