#pragma once
// Endless idle rocking: the object's rotation is its rotation when created turned by the Euler angles
// magnitude * sin(timer * speed) degrees, about its own starting axes.
#include "kit/modules/animation/SineAnimationLoop.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class RotateAnimationLoop : public SineAnimationLoop {
public:
    /// Work on the local rotation (else the world rotation).
    bool local = true;

    void OnCreate() override;

    static void Register(engine::TypeRegistry& registry);

protected:
    void Apply(const engine::Vector3& wave) override;

private:
    engine::Quaternion _startRot{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace kit
