/*
 * Supplies the text names of the effect kinds and registers the fields of an effect record. The
 * fields of every kind sit in one flat record, so content may set values that the chosen type does
 * not read.
 */
#include "engine/fx/Feedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// The unnamed parameter only selects the overload for this enum; its value is ignored.
const EnumTable<FeedbackType>& NameTable(FeedbackType) {
    using E = FeedbackType;
    static constexpr EnumEntry<E> names[] = {
        {E::CameraShake, "CameraShake"},     {E::PunchScale, "PunchScale"},
        {E::PunchPosition, "PunchPosition"}, {E::Sound, "Sound"},
        {E::ParticleBurst, "ParticleBurst"}, {E::HapticPulse, "HapticPulse"}};
    // Static storage keeps the returned reference valid after the call.
    static constexpr EnumTable<E> table("FeedbackType", names);
    return table;
}

// Range follows burstCount and applies to that field alone.
void Feedback::Register(TypeRegistry& r) {
    r.RegisterRecord<Feedback>("Feedback")
        .BS_FIELD(type)
        .BS_FIELD(active)
        .BS_FIELD(delay)
        .BS_FIELD(duration)
        .BS_FIELD(unscaledTime)
        .BS_FIELD(target)
        .BS_FIELD(amount)
        .BS_FIELD(vibrato)
        .BS_FIELD(elasticity)
        .BS_FIELD(clip)
        .BS_FIELD(source)
        .BS_FIELD(volume)
        .BS_FIELD(pitchMin)
        .BS_FIELD(pitchMax)
        .BS_FIELD(particles)
        .BS_FIELD(burstCount)
        .Range(0, 10000)
        .BS_FIELD(intensity);
}

}  // namespace engine
