/*
 * Samples keyframe tracks and describes the animator's state data to the content registry. Outside
 * the keys a track holds its first or last value; between them it blends linearly between the two
 * neighbours, as a vector or as a single number. The Register methods list the fields content can
 * set; an event's `callback` and a state's `observers` are not among them.
 */
#include "engine/animation/AnimatorState.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

Vector3 AnimationTrack::Sample(float t) const {
    if (keys.empty()) return Vector3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key at or after `t` closes the span, which relies on keys sorted by rising time.
    // With keys at 0, 1 and 3 s, `t` = 2 stops at `i` = 2 and gives `k` = (2 - 1) / 2 = 0.5.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            float k = span > 0.0f ? (t - a.time) / span : 1.0f;
            return Lerp(a.value, b.value, k);
        }
    }
    return keys.back().value;
}

// Same search as Sample, over `number` instead of `value`; keep the two in step.
float AnimationTrack::SampleNumber(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().number;
    if (t >= keys.back().time) return keys.back().number;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            float span = b.time - a.time;
            float k = span > 0.0f ? (t - a.time) / span : 1.0f;
            return Lerp(a.number, b.number, k);
        }
    }
    return keys.back().number;
}

// The unnamed parameter only picks the overload by enum type; its value is not read.
const EnumTable<AnimationTrack::Property>& NameTable(AnimationTrack::Property) {
    using E = AnimationTrack::Property;
    static constexpr EnumEntry<E> names[] = {{E::LocalPosition, "LocalPosition"},
                                             {E::LocalScale, "LocalScale"},
                                             {E::LocalEulerAngles, "LocalEulerAngles"},
                                             {E::Number, "Number"}};
    static constexpr EnumTable<E> table("AnimationTrackProperty", names);
    return table;
}

void AnimationEvent::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimationEvent>("AnimationEvent").BS_FIELD(time).BS_FIELD(functionName);
}

void AnimationTrack::Key::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimationTrack::Key>("AnimationKey").BS_FIELD(time).BS_FIELD(value).BS_FIELD(number);
}

void AnimationTrack::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimationTrack>("AnimationTrack")
        .BS_FIELD(path)
        .BS_FIELD(property)
        .BS_FIELD(component)
        .BS_FIELD(field)
        .BS_FIELD(keys);
}

void AnimatorState::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimatorState>("AnimatorState")
        .BS_FIELD(name)
        .BS_FIELD(length)
        .BS_FIELD(loop)
        .BS_FIELD(speed)
        .BS_FIELD(speedParameter)
        .BS_FIELD(nextState)
        .BS_FIELD(events)
        .BS_FIELD(tracks)
        .BS_FIELD(observerTypes);
}

}  // namespace engine
