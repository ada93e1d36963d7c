#pragma once
// What the move and rotate loops share: one value of the transform, read in the parent's space or the
// world's when the object is created, and written back in that space every frame as the start swung
// by the wave. `Channel` names the value by the transform's getters and setters of it (kGetLocal,
// kGetWorld, kSetLocal, kSetWorld) and says how the wave swings it (Swing(start, wave)).
#include "engine/core/Transform.h"
#include "kit/modules/animation/SineAnimationLoop.h"

namespace kit {

template <class Channel>
class TransformAnimationLoop : public SineAnimationLoop {
public:
    /// Work on the local value (else the world one).
    bool local = true;

    void OnCreate() override {
        _start = local ? (transform().*Channel::kGetLocal)() : (transform().*Channel::kGetWorld)();
    }

protected:
    void Apply(const engine::Vector3& wave) final {
        (transform().*(local ? Channel::kSetLocal : Channel::kSetWorld))(Channel::Swing(_start, wave));
    }

private:
    typename Channel::Value _start{};
};

}  // namespace kit
