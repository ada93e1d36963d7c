#pragma once
// A small state player. States are found by name; one plays at a time. Every frame (game time, or
// real time) the current state advances by the frame time x the animator's speed x the state's speed
// x its speed parameter; its tracks move child transforms or set number fields of their components,
// its events call methods as their times pass, and its observers hear enter, update and exit. A
// non-looping state that ends moves on to its `nextState` (leaving it: exit observers run) or holds
// its last frame.
//
// Events without a callback name a method: a no-argument method registered for content on one of
// the components of the animator's object (or whatever SetMethodInvoker installed); a name nothing
// answers is logged with the animator and the state.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorState.h"
#include "engine/animation/AnimatorStateObserver.h"
#include "engine/core/Component.h"

namespace engine {

class TypeRegistry;
struct FieldInfo;
class ReadContext;

class Animator final : public Component {
public:
    /// Calls method `name` on some component of `object`; true when one was found.
    using MethodInvoker = std::function<bool(GameObject& object, const std::string& name)>;
    /// Replaces the default lookup (the methods registered for content on the object's components).
    static void SetMethodInvoker(MethodInvoker invoker);
    /// Makes observers by type name for states that list them in `observerTypes`.
    using ObserverFactory = std::function<std::shared_ptr<AnimatorStateObserver>()>;
    static void RegisterObserverType(const std::string& name, ObserverFactory factory);

    Animator();
    ~Animator() override;

    std::vector<AnimatorState> states;
    /// State played when the animator is first enabled (none when empty).
    std::string defaultState;
    /// Overall playback rate.
    float speed = 1.0f;
    bool useUnscaledTime = false;

    /// Adds a state (replacing one of the same name) and returns it for further set-up.
    AnimatorState& AddState(const std::string& name, float length, bool loop = false);
    /// The state with this name, or nullptr.
    AnimatorState* FindState(std::string_view name);
    /// Adds an observer to a state; false (and logged) when the state does not exist.
    bool AddObserver(std::string_view stateName, std::shared_ptr<AnimatorStateObserver> observer);

    /// Plays a state from `normalizedTime` (0 = its start). Another state playing is left first (its
    /// exit observers run). The state already playing restarts in place: its observers hear neither an
    /// exit nor an enter, so an end that launches something comes once. An unknown name is logged
    /// and changes nothing.
    bool Play(std::string_view stateName, float normalizedTime = 0.0f);

    void SetFloat(std::string_view name, float value);
    /// The parameter's value, 0 when never set.
    float GetFloat(std::string_view name) const;

    /// Name of the current state; empty when none plays.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    /// Time in the current state over its length (above 1 once held at the end or looped).
    float NormalizedTime() const;
    /// Seconds (at speed 1) into the current state.
    float StateTime() const { return _time; }

    /// Advances the animator by `dt` seconds (the engine calls it every frame).
    void Advance(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

    static void Register(TypeRegistry& registry);
    /// Reports, at `field`, an animator that is set but has no state `state`: for components that
    /// play a state by name (a spawner's "Spawn"), from their own content check.
    static void CheckHasState(const Animator* animator, std::string_view state, std::string_view field,
                              ReadContext& ctx);

private:
    /// The content check: every state, method, object and observer type the animator names exists.
    static void CheckContent(const Animator& animator, ReadContext& ctx);
    AnimatorStateInfo Info() const;
    void Enter(int index, float time);
    void Exit();
    void NotifyObservers(size_t state, const AnimatorStateInfo& info,
                         void (AnimatorStateObserver::*hook)(Animator&, const AnimatorStateInfo&));
    void FireEvents(float from, float to, bool includeEnd);
    void ApplyTracks();
    void ApplyNumber(size_t state, size_t track, GameObject& target, float value);
    float Rate() const;

    // A Number track's field, found on first use and again when its component is gone.
    struct NumberBinding {
        Ref<Component> component;
        void* self = nullptr;
        const FieldInfo* field = nullptr;
        bool failed = false;  // reported once; the track is skipped from then on
    };

    int _current = -1;
    float _time = 0.0f;
    uint64_t _generation = 0;  // moves on at every enter and exit: detects changes made by callbacks
    bool _started = false;
    std::unordered_map<std::string, float> _floats;
    std::vector<std::vector<NumberBinding>> _numberBindings;  // [state][track]
    std::unique_ptr<ReadContext> _numberWriter;               // writes numbers through the registry
};

}  // namespace engine
