/*
 * Describes one effect to the type registry: the names of its kinds and its authored fields with
 * their help texts and units. One flat record serves every kind, and `type` decides in
 * FeedbackPlayer::Fire which fields are read, so a value meant for another kind has no effect.
 * Nothing is played here; FeedbackPlayer holds the records by value and runs them.
 */
#include "engine/fx/Feedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// The argument's value is ignored; its type alone selects this overload.
const EnumTable<FeedbackType>& NameTable(FeedbackType) {
    using E = FeedbackType;
    // Static storage keeps the entries alive behind the table, which is returned by reference.
    static constexpr EnumEntry<E> names[] = {
        {E::CameraShake, "CameraShake"},     {E::PunchScale, "PunchScale"},
        {E::PunchPosition, "PunchPosition"}, {E::Sound, "Sound"},
        {E::ParticleBurst, "ParticleBurst"}, {E::HapticPulse, "HapticPulse"}};
    static constexpr EnumTable<E> table("FeedbackType", names);
    return table;
}

void Feedback::Register(TypeRegistry& r) {
    // Play handles active and delay for every kind before Fire runs. Shakes and punches then read
    // target, amount, duration and vibrato, and punches elasticity as well; a haptic pulse reads
    // only intensity and duration. unscaledTime picks the clock of the delay for every kind, and
    // that of the motion for shakes and punches.
    r.RegisterRecord<Feedback>("Feedback",
                               "One effect of a feedback player: a camera shake, a punch of scale or "
                               "position, a sound, a particle burst or a haptic pulse.")
        .BS_FIELD(type, "Which effect this is; the fields that effect reads are described with it.")
        .BS_FIELD(active, "Whether it plays; switched-off effects are skipped.")
        .BS_FIELD(delay, "Wait after Play before the effect starts.", "s")
        .BS_FIELD(duration, "How long the shake, punch or pulse lasts.", "s")
        .BS_FIELD(unscaledTime,
                  "Run the delay and the motion on real time, so they go on while the game is paused.")
        .BS_FIELD(target,
                  "The object shaken or punched: the main camera for a shake, the player's object for a "
                  "punch, when not set.")
        .BS_FIELD(amount, "Punch vector, or shake strength per axis.", "units")
        .BS_FIELD(vibrato, "How often a shake or punch swings back and forth over its duration.", "swings")
        .BS_FIELD(elasticity,
                  "How far a punch swings back past its start, 0 not at all to 1 as far as it went out.",
                  "0..1")
        .BS_FIELD(clip, "Sound: the clip played once.")
        .BS_FIELD(source, "Sound: the audio source it plays on; the player's own when not set.")
        .BS_FIELD(volume, "Sound: loudness of the clip.", "0..1")
        .BS_FIELD(pitchMin, "Sound: the lowest pitch; each play draws one between the two.", "x")
        .BS_FIELD(pitchMax, "Sound: the highest pitch.", "x")
        .BS_FIELD(particles, "Particle burst: the particle system that emits.")
        .BS_FIELD(burstCount, "Particle burst: how many particles are emitted at once.", "particles")
        .Range(0, 10000)
        .BS_FIELD(intensity, "Haptic pulse: vibration strength.", "0..1");
}

}  // namespace engine
