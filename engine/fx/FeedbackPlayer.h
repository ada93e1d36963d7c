#pragma once
// Plays an authored set of effects (camera shake, scale or position punch, sound, particle burst,
// haptic pulse), each after its own delay.
//
// Play starts the set from the beginning, first finishing the motions of an earlier play (punches and
// shakes jump back to their start), so a stream of plays never piles motions up; Play on a paused set
// resumes it instead. Pause holds the pending delays and the running motions (sounds, particles and
// pulses already started go on). Stop finishes the motions at their start values and drops what is
// still pending.
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Feedback.h"
#include "engine/tween/Tween.h"

namespace engine {

class TypeRegistry;

class FeedbackPlayer final : public Component {
public:
    std::vector<Feedback> feedbacks;
    /// Play whenever the component is enabled.
    bool playOnEnable = false;

    void Play();
    void Pause();
    void Stop();
    /// True while effects are pending or motions run (paused or not).
    bool IsPlaying() const;
    bool IsPaused() const { return _paused; }

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    static void Register(TypeRegistry& registry);

private:
    void Fire(const Feedback& f);

    struct Pending {
        size_t index;
        float at;  // seconds after Play on the feedback's own clock
        bool unscaled;
    };
    std::vector<Pending> _pending;
    std::vector<Tween> _motions;
    float _scaledClock = 0.0f;
    float _unscaledClock = 0.0f;
    bool _paused = false;
};

}  // namespace engine
