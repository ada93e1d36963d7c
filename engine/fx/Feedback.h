#pragma once
// One authored effect of a FeedbackPlayer: what it does, when (after Play) and on what.
#include "engine/content/ContentPath.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSource;
class GameObject;
class ParticleSystem;
class TypeRegistry;

enum class FeedbackType {
    CameraShake,    // shakes `target` (the main camera when not set) by up to `amount` per axis
    PunchScale,     // punches the local scale of `target` (the player's object when not set) by `amount`
    PunchPosition,  // punches the local position of `target` (the player's object when not set) by `amount`
    Sound,          // plays `clip` once on `source` (the player's own source when not set)
    ParticleBurst,  // emits `burstCount` particles from `particles`
    HapticPulse,    // vibrates the device at `intensity` for `duration`
};

/// The names content and messages use for the values.
const EnumTable<FeedbackType>& NameTable(FeedbackType);

struct Feedback {
    FeedbackType type = FeedbackType::PunchScale;
    /// Switched-off effects are skipped.
    bool active = true;
    /// Seconds after Play before the effect starts.
    float delay = 0.0f;
    /// Seconds the shake, punch or pulse lasts.
    float duration = 0.2f;
    /// Run the delay and the motion on real time (they go on while the game is paused).
    bool unscaledTime = false;

    Ref<GameObject> target;
    /// Punch vector, or shake strength per axis (world units; degrees are not used here).
    Vector3 amount{0.1f, 0.1f, 0.1f};
    float vibrato = 10.0f;
    float elasticity = 1.0f;

    AudioClipPath clip;
    Ref<AudioSource> source;
    float volume = 1.0f;
    /// The pitch is drawn uniformly from this range for each play.
    float pitchMin = 1.0f;
    float pitchMax = 1.0f;

    Ref<ParticleSystem> particles;
    int burstCount = 10;

    /// Haptic strength 0..1.
    float intensity = 0.5f;

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
