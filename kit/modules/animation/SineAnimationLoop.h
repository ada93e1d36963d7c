#pragma once
// What the endless idle loops share: a wave magnitude * sin(timer * speed) on each axis, its timer on
// game or real time, restarted on enable if asked. Each loop keeps where it starts from and what the
// wave moves (position, rotation or scale); it is not a content type of its own.
#include "engine/content/FieldMacros.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kit {

class SineAnimationLoop : public engine::Component {
public:
    /// Amplitudes of the wave on x, y and z: world units, degrees or scale, as the loop moves.
    float magnitudeX = 1.0f;
    float magnitudeY = 1.0f;
    float magnitudeZ = 1.0f;
    /// Angular speed of the wave, radians per second.
    float speed = 5.0f;
    /// Restart the wave at phase 0 whenever the object is enabled.
    bool resetOnEnable = true;
    /// Advance on real time (else on the game's scaled time).
    bool timeIndependent = false;

    void OnEnable() override;
    /// Advances the wave and hands this frame's offsets to Apply.
    void OnUpdate() final;

protected:
    /// Puts the wave's offsets on the object.
    virtual void Apply(const engine::Vector3& wave) = 0;

    /// Registers the wave's fields on the builder of a loop type T, with T's own `local` (when it has
    /// one) before timeIndependent, the order content and its reference list them in.
    template <class T, template <class> class Builder>
    static Builder<T>& RegisterWave(Builder<T>& builder);

private:
    float _timer = 0.0f;
};

template <class T, template <class> class Builder>
Builder<T>& SineAnimationLoop::RegisterWave(Builder<T>& b) {
    b.BS_FIELD(magnitudeX, "How far the wave swings on x: world units, degrees or scale, as the loop moves.")
        .BS_FIELD(magnitudeY, "How far the wave swings on y.")
        .BS_FIELD(magnitudeZ, "How far the wave swings on z.")
        .BS_FIELD(speed, "How fast the wave runs: one full swing takes 2 pi / speed seconds.", "rad/s")
        .BS_FIELD(resetOnEnable, "Start the wave again from its rest whenever the object is enabled.");
    if constexpr (requires { &T::local; })
        b.BS_FIELD(local, "Work in the parent's space; when false, in the world's.");
    return b.BS_FIELD(timeIndependent, "Run on real time, so the loop goes on while the game is paused.");
}

}  // namespace kit
