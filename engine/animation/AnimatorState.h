#pragma once
// One state of an Animator: a named clip with a length, optional keyframed tracks that move child
// transforms, timed events that call a method, and observers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"

namespace engine {

class AnimatorStateObserver;
class TypeRegistry;

/// A call made when the state's time passes `time` (seconds at speed 1, from the state's start).
struct AnimationEvent {
    float time = 0.0f;
    /// Name of a no-argument method on a component of the animator's object (see Animator).
    std::string functionName;
    /// Called instead of looking the method up by name, when set.
    std::function<void()> callback;

    static void Register(TypeRegistry& registry);
};

/// Linear keyframes of a property of the object at `path` below the animator ("" = itself): a
/// transform property, or (Number) a number field of one of its components, named by the component's
/// registered type and the field's registered name (a tube's StretchDeformer "factor").
struct AnimationTrack {
    enum class Property { LocalPosition, LocalScale, LocalEulerAngles, Number };
    struct Key {
        float time = 0.0f;  // seconds at speed 1
        Vector3 value{0.0f};
        float number = 0.0f;  // Number tracks

        static void Register(TypeRegistry& registry);
    };
    std::string path;
    Property property = Property::LocalScale;
    /// Number tracks: the registered type of the component (a base type matches too) and its field.
    std::string component;
    std::string field;
    std::vector<Key> keys;  // by rising time

    /// The value at `time`: held before the first key and after the last.
    Vector3 Sample(float time) const;
    /// The number at `time` (Number tracks), held the same way.
    float SampleNumber(float time) const;

    static void Register(TypeRegistry& registry);
};

/// The names content and messages use for the values.
const EnumTable<AnimationTrack::Property>& NameTable(AnimationTrack::Property);

struct AnimatorState {
    std::string name;
    /// Seconds one play-through lasts at speed 1 (at least a millisecond).
    float length = 1.0f;
    /// Plays again from the start when it ends.
    bool loop = false;
    /// Playback rate of this state, multiplied with the animator's speed.
    float speed = 1.0f;
    /// When set, the rate is also multiplied by this float parameter ("Speed").
    std::string speedParameter;
    /// State played when a non-looping state ends; empty: the state holds its last frame.
    std::string nextState;
    std::vector<AnimationEvent> events;
    std::vector<AnimationTrack> tracks;
    /// Names of observer types (Animator::RegisterObserverType) made for this state when the
    /// animator is created: how authored content attaches observers.
    std::vector<std::string> observerTypes;
    std::vector<std::shared_ptr<AnimatorStateObserver>> observers;

    static void Register(TypeRegistry& registry);
};

}  // namespace engine
