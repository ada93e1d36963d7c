/*
 * Evaluates keyframe tracks at a given time and describes events, keys, tracks and states to the
 * type registry. Both track samplers go through one template, which is told by a member pointer
 * whether to read a key's vector or its number. Sampling only reads the keys and remembers nothing
 * between calls, so times may be asked for in any order, as looping or restarting a state
 * requires. The Register functions list the fields content can set, with their help texts and
 * units; members left out of them can be set from code only.
 */
#include "engine/animation/AnimatorState.h"

#include "engine/content/TypeRegistry.h"

namespace engine {

namespace {
// The member of the keys at `t`, blended linearly between the keys around it and held beyond the ends.
template <class V>
V SampleKeys(const std::vector<AnimationTrack::Key>& keys, V AnimationTrack::Key::*member, float t) {
    // A track without keys gives zero, not the target's present value. This check must also come
    // first, because front() and back() need at least one key.
    if (keys.empty()) return V(0.0f);
    if (t <= keys.front().time) return keys.front().*member;
    if (t >= keys.back().time) return keys.back().*member;
    // The first key at or after t ends the segment. Of two keys sharing a time, the earlier is
    // returned exactly at that time and the later starts the next segment, which makes a sudden
    // jump.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const AnimationTrack::Key& a = keys[i - 1];
            const AnimationTrack::Key& b = keys[i];
            float span = b.time - a.time;
            // With keys at 1 s and 3 s holding 10 and 20, t = 1.5 gives k = 0.5 / 2 = 0.25 and a
            // result of 12.5.
            float k = span > 0.0f ? (t - a.time) / span : 1.0f;
            return Lerp(a.*member, b.*member, k);
        }
    }
    // A NaN time fails every comparison above and ends here, with the last key's value.
    return keys.back().*member;
}
}  // namespace

// Euler angles are blended as plain numbers, not by the shortest turn: halfway between 350 and 10
// degrees is 180.
Vector3 AnimationTrack::Sample(float t) const {
    return SampleKeys(keys, &Key::value, t);
}

// The track's property is not checked, so the caller must pick the sampler that fits it.
float AnimationTrack::SampleNumber(float t) const {
    return SampleKeys(keys, &Key::number, t);
}

// The argument's value is ignored; its type alone selects this overload.
const EnumTable<AnimationTrack::Property>& NameTable(AnimationTrack::Property) {
    using E = AnimationTrack::Property;
    static constexpr EnumEntry<E> names[] = {{E::LocalPosition, "LocalPosition"},
                                             {E::LocalScale, "LocalScale"},
                                             {E::LocalEulerAngles, "LocalEulerAngles"},
                                             {E::Number, "Number"}};
    static constexpr EnumTable<E> table("AnimationTrackProperty", names);
    return table;
}

// The callback is not registered, so an event from content works through its functionName.
void AnimationEvent::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimationEvent>("AnimationEvent", "A method call at a time of a state's play-through.")
        .BS_FIELD(time, "When the call is made, from the state's start at speed 1.", "s")
        .BS_FIELD(functionName, "A no-argument method of a component on the animator's object.");
}

void AnimationTrack::Key::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimationTrack::Key>(
         "AnimationKey",
         "One key of a track: the value the track has at a time, blended linearly to the next key.")
        .BS_FIELD(time, "When the track has this value, from the state's start at speed 1.", "s")
        .BS_FIELD(value, "The position, scale or Euler angles (degrees) at this key, for transform tracks.")
        .BS_FIELD(number, "The number at this key, for Number tracks.");
}

void AnimationTrack::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimationTrack>("AnimationTrack",
                                     "What one track of a state moves: a transform property or a number "
                                     "field of a component, on the animator's object or a child.")
        .BS_FIELD(
            path,
            "The child moved, \"Child/Grandchild\" below the animator's object; empty for the object itself.")
        .BS_FIELD(
            property,
            "What the keys set: local position, local scale, local Euler angles, or a number field (Number).")
        .BS_FIELD(
            component,
            "Number tracks: the registered component type whose field is set (a base type matches too).")
        .BS_FIELD(field, "Number tracks: the registered float field of that component the keys set.")
        .BS_FIELD(keys, "The keys by rising time; the value holds before the first and after the last.");
}

// The observers list is not registered; content gives type names in observerTypes instead.
void AnimatorState::Register(TypeRegistry& r) {
    r.RegisterRecord<AnimatorState>(
         "AnimatorState",
         "One state of an animator: tracks played together for a length of time, once or looping.")
        .BS_FIELD(name, "The name other states, the default state and code play it by.")
        .BS_FIELD(length, "How long one play-through lasts at speed 1.", "s")
        .BS_FIELD(loop, "Start again from the beginning when the end is reached.")
        .BS_FIELD(speed, "Playback rate of this state, multiplied with the animator's.", "x")
        .BS_FIELD(
            speedParameter,
            "A float parameter of the animator that also multiplies the rate (\"Speed\"); none when empty.")
        .BS_FIELD(nextState,
                  "The state played when this one ends without looping; empty holds the last frame.")
        .BS_FIELD(events, "Method calls made at times of each play-through.")
        .BS_FIELD(tracks, "What the state moves.")
        .BS_FIELD(observerTypes,
                  "Observer components the animator makes for this state when created, by registered type "
                  "name; they hear the state start and end.");
}

}  // namespace engine
