#pragma once
// Endless idle pulsing: the object's local scale swings along a sine wave around its scale when created,
// start + magnitude * sin(timer * speed) on each axis.
#include "kit/modules/animation/SineAnimationLoop.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class ScaleAnimationLoop : public SineAnimationLoop {
public:
    void OnCreate() override;

    static void Register(engine::TypeRegistry& registry);

protected:
    void Apply(const engine::Vector3& wave) override;

private:
    engine::Vector3 _startScale{1.0f};
};

}  // namespace kit
