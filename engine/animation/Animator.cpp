/*
 * Plays one state at a time: Play leaves the old state and enters the new one, and each frame
 * Advance moves the clock, fires the events it passed, writes the tracks and tells the observers.
 * Events and observers may call back into the animator, so Enter, Exit and a restart each raise
 * _generation, and Advance and FireEvents compare it after calling out to see whether their state
 * is still the one playing. States are held by index because such calls can grow the list and move
 * it. CheckContent tests the authored names ahead of play.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/ReadContext.h"
#include "engine/content/TypeInfo.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Built on first use, so an invoker can be set during static initialisation of another source
// file. While it is empty, events are looked up through the type registry.
Animator::MethodInvoker& Invoker() {
    static Animator::MethodInvoker invoker;
    return invoker;
}

// Shared by all animators. OnCreate resolves the names, so a type has to be registered before an
// animator that lists it is created.
std::unordered_map<std::string, Animator::ObserverFactory>& ObserverTypes() {
    static std::unordered_map<std::string, Animator::ObserverFactory> types;
    return types;
}

// Never below 1 ms: NormalizedTime divides by this, and the loop in Advance subtracts it until the
// time fits, which would not end with a length of 0.
float Length(const AnimatorState& s) {
    return s.length > 1e-3f ? s.length : 1e-3f;
}

// The method by name on the first component of `object` whose registered type has it.
bool CallRegisteredMethod(GameObject& object, const std::string& name) {
    const TypeRegistry& registry = TypeRegistry::Shared();
    for (auto& c : object.Components()) {
        const TypeInfo* info = registry.TypeOf(*c);
        if (!info) continue;
        void* self = info->FromComponent(c.get());
        if (const MethodInfo* m = info->FindMethod(name, self)) {
            m->call(self);
            return true;
        }
    }
    return false;
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// Applies to every animator in the process, not to one object; passing an empty invoker brings the
// registry lookup back.
void Animator::SetMethodInvoker(MethodInvoker invoker) {
    Invoker() = std::move(invoker);
}

void Animator::RegisterObserverType(const std::string& name, ObserverFactory factory) {
    ObserverTypes()[name] = std::move(factory);
}

// Calls the registered factory once for each name a state lists. A name that is unknown, or
// registered with an empty factory, is logged and skipped, and the remaining ones are still
// attached.
void Animator::OnCreate() {
    for (AnimatorState& s : states)
        for (const std::string& type : s.observerTypes) {
            auto it = ObserverTypes().find(type);
            if (it == ObserverTypes().end() || !it->second) {
                Log::Error("Animator on \"" + gameObject().Path() + "\", state \"" + s.name +
                           "\": unknown observer type \"" + type + "\"");
                continue;
            }
            s.observers.push_back(it->second());
        }
}

// Adds a state or, if the name is taken, resets that one in place: its tracks, events and
// observers go, but its index stays, so _current still points at it. The returned reference holds
// only until the next new state, which may move the list.
AnimatorState& Animator::AddState(const std::string& name, float length, bool loop) {
    _numberBindings.clear();  // tracks may change: look their fields up again
    for (auto& s : states)
        if (s.name == name) {
            s = AnimatorState{};
            s.name = name;
            s.length = length;
            s.loop = loop;
            return s;
        }
    AnimatorState s;
    s.name = name;
    s.length = length;
    s.loop = loop;
    states.push_back(std::move(s));
    return states.back();
}

AnimatorState* Animator::FindState(std::string_view name) {
    for (auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// The state shares ownership of the observer. Nothing filters duplicates, so one added twice is
// called twice.
bool Animator::AddObserver(std::string_view stateName, std::shared_ptr<AnimatorStateObserver> observer) {
    AnimatorState* s = FindState(stateName);
    if (!s) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": no state \"" + std::string(stateName) +
                   "\" to observe");
        return false;
    }
    s->observers.push_back(std::move(observer));
    return true;
}

// Starts a state at a fraction of its length: 0.5 in a state of 2 s begins at 1 s. An unknown name
// is logged and returns false, and whatever was playing goes on.
bool Animator::Play(std::string_view stateName, float normalizedTime) {
    int index = -1;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) index = static_cast<int>(i);
    if (index < 0) {
        Log::Error("Animator on \"" + gameObject().Path() + "\": no state \"" + std::string(stateName) +
                   "\" to play");
        return false;
    }
    float time = normalizedTime * Length(states[static_cast<size_t>(index)]);
    if (index == _current) {
        // A restart, not a change of state: nothing was left, so no observer hears of it.
        _time = time;
        // Tells an Advance or FireEvents further up the call stack that the clock was moved, so it
        // stops instead of writing its own time over the new one.
        ++_generation;
        ApplyTracks();
        return true;
    }
    // Exit comes first, so the old state's observers are told before the new state's tracks touch
    // the object.
    Exit();
    Enter(index, time);
    return true;
}

void Animator::SetFloat(std::string_view name, float value) {
    _floats[std::string(name)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    auto it = _floats.find(std::string(name));
    return it == _floats.end() ? 0.0f : it->second;
}

// A reference into the state itself, or to a shared empty string when nothing plays; copy it
// before doing anything that may change the states.
const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return _current >= 0 ? states[static_cast<size_t>(_current)].name : none;
}

// Not clamped: a state that does not loop keeps counting after its end, so 3 s into a state of 2 s
// gives 1.5.
float Animator::NormalizedTime() const {
    if (_current < 0) return 0.0f;
    return _time / Length(states[static_cast<size_t>(_current)]);
}

AnimatorStateInfo Animator::Info() const {
    AnimatorStateInfo info;
    if (_current < 0) return info;
    info.name = states[static_cast<size_t>(_current)].name;
    info.length = states[static_cast<size_t>(_current)].length;
    info.normalizedTime = NormalizedTime();
    return info;
}

void Animator::NotifyObservers(size_t state, const AnimatorStateInfo& info,
                               void (AnimatorStateObserver::*hook)(Animator&, const AnimatorStateInfo&)) {
    // The observers there as the call begins, read by index: an observer may add observers or states
    // while we call it (so the list may move), and a copy of the list would allocate on every change.
    const size_t count = states[state].observers.size();
    // The second test covers a callback that shortens the list, as AddState does when it resets
    // this very state.
    for (size_t k = 0; k < count && k < states[state].observers.size(); ++k) {
        std::shared_ptr<AnimatorStateObserver> o = states[state].observers[k];  // kept alive through the call
        if (o) ((*o).*hook)(*this, info);
    }
}

// The tracks are written before the observers are told, so an OnStateEnter hook finds the object
// already posed. The notification stays last because a hook may call Play, and later steps here
// would then work on the wrong state.
void Animator::Enter(int index, float time) {
    _current = index;
    _time = time;
    ++_generation;
    ApplyTracks();
    AnimatorStateInfo info = Info();
    NotifyObservers(static_cast<size_t>(index), info, &AnimatorStateObserver::OnStateEnter);
}

// Info is taken before _current is cleared, since it would be empty afterwards. With _current at
// -1 during the hooks, an observer that calls Play enters its state directly and no second exit is
// sent. Does nothing when no state plays.
void Animator::Exit() {
    if (_current < 0) return;
    AnimatorStateInfo info = Info();
    const size_t left = static_cast<size_t>(_current);
    _current = -1;
    ++_generation;
    NotifyObservers(left, info, &AnimatorStateObserver::OnStateExit);
}

// The product of the animator's speed, the state's speed and the named parameter, if there is one:
// 2 x 0.5 x 1.5 gives 1.5. A negative product becomes 0, so time never runs backwards, and a
// parameter nobody has set reads as 0 and holds the state still. Needs a current state.
float Animator::Rate() const {
    const AnimatorState& s = states[static_cast<size_t>(_current)];
    float rate = speed * s.speed;
    if (!s.speedParameter.empty()) rate *= GetFloat(s.speedParameter);
    return rate > 0.0f ? rate : 0.0f;
}

// Fires the events with from <= time < to, in list order. Leaving out the end makes an event on a
// frame boundary fire once: with steps 0.1 to 0.2 and 0.2 to 0.3, one at 0.2 belongs to the
// second. includeEnd adds the end itself for the last step of a state that does not loop, as no
// later step would reach it.
void Animator::FireEvents(float from, float to, bool includeEnd) {
    if (_current < 0) return;
    const uint64_t generation = _generation;
    const size_t state = static_cast<size_t>(_current);
    // By index, re-reading the list each time: a called method may add states or events. Only an
    // event that fires is copied (its call may change the list it lives in); frames without one copy
    // nothing.
    for (size_t k = 0; k < states[state].events.size(); ++k) {
        const AnimationEvent& at = states[state].events[k];
        bool inside = at.time >= from && (at.time < to || (includeEnd && at.time <= to));
        if (!inside) continue;
        AnimationEvent e = at;
        // A callback set in code wins over the name; a name goes to the custom invoker if one is
        // set and to the registry otherwise.
        if (e.callback) {
            e.callback();
        } else if (!(Invoker() ? Invoker()(gameObject(), e.functionName)
                               : CallRegisteredMethod(gameObject(), e.functionName))) {
            Log::Error("Animator on \"" + gameObject().Path() + "\", state \"" + states[state].name +
                       "\": no method \"" + e.functionName + "\" for the event at " + std::to_string(e.time) +
                       " s");
        }
        if (_generation != generation || !IsActiveAndEnabled()) return;  // the state was changed by the call
    }
}

void Animator::ApplyTracks() {
    if (_current < 0) return;
    const size_t state = static_cast<size_t>(_current);
    const AnimatorState& s = states[state];
    // A finished state keeps counting, so the sample time is held at the end and the last pose
    // stays.
    float t = std::min(_time, Length(s));
    for (size_t k = 0; k < s.tracks.size(); ++k) {
        const AnimationTrack& track = s.tracks[k];
        Transform* target = &transform();
        size_t start = 0;
        // Follows the path one name at a time: "Arm/Hand" finds Arm, then Hand below it. An empty
        // path leaves the animator's own object as the target.
        while (target && start < track.path.size()) {
            size_t slash = track.path.find('/', start);
            if (slash == std::string::npos) slash = track.path.size();
            target = target->Find(track.path.substr(start, slash - start));
            start = slash + 1;
        }
        // A path that leads nowhere skips only this track, without a log; CheckContent is what
        // reports it.
        if (!target) continue;
        switch (track.property) {
            case AnimationTrack::Property::LocalPosition:
                target->SetLocalPosition(track.Sample(t));
                break;
            case AnimationTrack::Property::LocalScale:
                target->SetLocalScale(track.Sample(t));
                break;
            case AnimationTrack::Property::LocalEulerAngles:
                target->SetLocalEulerAngles(track.Sample(t));
                break;
            case AnimationTrack::Property::Number:
                ApplyNumber(state, k, target->gameObject(), track.SampleNumber(t));
                break;
        }
    }
}

// Writes a sampled value into a component's field through the registry. The search by name is done
// once per state and track and kept in _numberBindings; it is repeated when the component is gone
// or the path now leads to another object.
void Animator::ApplyNumber(size_t state, size_t track, GameObject& target, float value) {
    if (_numberBindings.size() < states.size()) _numberBindings.resize(states.size());
    auto& list = _numberBindings[state];
    if (list.size() < states[state].tracks.size()) list.resize(states[state].tracks.size());
    NumberBinding& b = list[track];
    // A track that failed stays off, so its error is logged once and not every frame. AddState
    // clears the bindings, which lets it try again.
    if (b.failed) return;
    const AnimationTrack& t = states[state].tracks[track];
    auto fail = [&](const std::string& reason) {
        b = NumberBinding{};
        b.failed = true;
        Log::Error("Animator on \"" + gameObject().Path() + "\", state \"" + states[state].name +
                   "\": track of \"" + t.component + "." + t.field + "\" on \"" + target.Path() +
                   "\": " + reason);
    };
    // b.self is a plain pointer, so it may be used only after the component handle has resolved
    // and the component is known to sit on this target.
    Component* bound = b.component.Get();
    if (!bound || &bound->gameObject() != &target) {
        const TypeRegistry& registry = TypeRegistry::Shared();
        const TypeInfo* want = registry.Find(t.component);
        if (!want || want->Kind() != TypeKind::Component)
            return fail("no component type \"" + t.component + "\"");
        b = NumberBinding{};
        for (auto& c : target.Components()) {
            const TypeInfo* info = registry.TypeOf(*c);
            // IsA also accepts derived types, so a track naming a base type binds to the first
            // component that derives from it.
            if (!info || !info->IsA(*want)) continue;
            const void* self = info->FromComponent(c.get());
            b.field = info->FindField(t.field, self);
            if (!b.field) return fail("the component has no field \"" + t.field + "\"");
            b.self = const_cast<void*>(self);
            b.component = c.get();
            break;
        }
        // Empty here means no component matched; a match without the field has already returned
        // above.
        if (!b.field) return fail("the object has no " + t.component);
    }
    if (!_numberWriter)
        _numberWriter = std::make_unique<ReadContext>("Animator on " + gameObject().Path(),
                                                      TypeRegistry::Shared(), nullptr);
    // A JSON number lives inside the value: writing through the registry allocates nothing.
    Json number = value;
    b.field->read(b.self, number, *_numberWriter);
    if (!_numberWriter->Errors().empty()) {
        std::string reason = _numberWriter->Errors().front().reason;
        // The writer is reused by every number track of this animator, and errors left in it would
        // make the next write look failed.
        _numberWriter->TakeErrors();
        fail("the field does not take a number (" + reason + ")");
    }
}

// Works in a fixed order: events, tracks, observers, then the follow-up state. After each call out
// the generation is compared, and on a change the method returns at once, leaving _time to whoever
// changed it. With dt at 0, as in a paused game, not even the observers are called; with a rate of
// 0 they still are.
void Animator::Advance(float dt) {
    if (_current < 0 || dt <= 0.0f) return;
    const AnimatorState* s = &states[static_cast<size_t>(_current)];
    float length = Length(*s);
    float from = _time;
    float to = _time + dt * Rate();
    uint64_t generation = _generation;
    if (s->loop) {
        // Each pass fires the rest of one cycle and wraps. With a length of 1 s, a step from 0.9
        // to 2.3 fires 0.9 to 1, then 0 to 1, and leaves 0 to 0.3 for the call below. The end is
        // left out, so an event placed exactly at the length does not fire in a looping state.
        while (to >= length) {
            FireEvents(from, length, false);
            if (_generation != generation) return;
            to -= length;
            from = 0.0f;
        }
        FireEvents(from, to, false);
        if (_generation != generation) return;
        _time = to;
    } else {
        // Once past the end there is nothing left to fire. With a length of 1 s, a step from 0.9
        // to 1.2 fires 0.9 to 1 with the end included, and _time still becomes 1.2.
        if (from < length) {
            FireEvents(from, std::min(to, length), to >= length);
            if (_generation != generation) return;
        }
        _time = to;
    }
    ApplyTracks();
    const size_t state = static_cast<size_t>(_current);
    AnimatorStateInfo info = Info();
    for (size_t k = 0; k < states[state].observers.size(); ++k) {
        std::shared_ptr<AnimatorStateObserver> o = states[state].observers[k];  // kept alive through the call
        if (o) o->OnStateUpdate(*this, info);
        if (_generation != generation) return;
    }
    // Taken again because an event or observer may have added states and moved the list, which
    // would leave the earlier pointer dangling.
    s = &states[state];
    // Only the step that crosses the end gets through, so the follow-up starts once.
    if (!s->loop && from < length && _time >= length && !s->nextState.empty()) {
        // Copied because observers called by Exit may change the list this name lives in.
        std::string next = s->nextState;
        // Leaving here, before Play, means a state that names itself as its follow-up is entered
        // anew, with exit and enter hooks, instead of being restarted silently. If the name is
        // unknown, Play logs it and nothing is left playing.
        Exit();
        if (_generation != generation + 1) return;  // an exit observer played something itself
        Play(next);
    }
}

// Only the first enabling starts the default state, and not if code has already played one. Later
// ones go on from where the animator stood.
void Animator::OnEnable() {
    if (!_started) {
        _started = true;
        if (!defaultState.empty() && _current < 0) Play(defaultState);
    }
}

void Animator::OnUpdate() {
    const Time& t = engine().time();
    Advance(useUnscaledTime ? t.UnscaledDeltaTime() : t.DeltaTime());
}

void Animator::Register(TypeRegistry& r) {
    r.RegisterComponent<Animator>("Animator",
                                  "Plays authored states of keyed tracks on its object and its children, one "
                                  "state at a time, with events calling methods along the way.")
        .BS_FIELD(states, "The states it can play, each with its tracks, length and what follows it.")
        .BS_FIELD(defaultState, "The state played when the animator is first enabled; none when empty.")
        .BS_FIELD(speed,
                  "Playback rate of every state, multiplied with the state's own; 0 holds the current frame.",
                  "x")
        .BS_FIELD(useUnscaledTime,
                  "Run on real time, so the animation goes on while the game is paused or slowed.")
        .Check(&Animator::CheckContent);
}

namespace {

std::string StateNames(const Animator& a) {
    std::string out;
    for (const AnimatorState& s : a.states) out += (out.empty() ? "" : ", ") + s.name;
    return out.empty() ? "none" : out;
}

bool HasState(const Animator& a, std::string_view name) {
    return std::any_of(a.states.begin(), a.states.end(),
                       [&](const AnimatorState& s) { return s.name == name; });
}

// An empty name is valid: no default state, or nothing to follow.
void CheckStateName(const Animator& a, std::string_view field, const std::string& name, ReadContext& ctx) {
    if (name.empty() || HasState(a, name)) return;
    ReadContext::Scope s(ctx, field);
    ctx.Error("no state \"" + name + "\" (states: " + StateNames(a) + ")");
}

// The names of the methods events may call on the object, for the message.
std::string MethodNames(const GameObject& object, const TypeRegistry& registry) {
    std::string out;
    // Climbs through Base(), so inherited methods are listed too.
    for (auto& c : object.Components())
        for (const TypeInfo* t = registry.TypeOf(*c); t; t = t->Base())
            for (const MethodInfo& m : t->OwnMethods()) out += (out.empty() ? "" : ", ") + m.name;
    return out.empty() ? "none" : out;
}

// The same lookup as CallRegisteredMethod without the call; change the two together, or the check
// will disagree with what happens in play.
bool HasMethod(const GameObject& object, const std::string& name, const TypeRegistry& registry) {
    for (auto& c : object.Components()) {
        const TypeInfo* info = registry.TypeOf(*c);
        void* self = info ? info->FromComponent(c.get()) : nullptr;
        if (info && info->FindMethod(name, self)) return true;
    }
    return false;
}

}  // namespace

// For components that play a state by a name fixed in their code: their own check passes the
// animator and the field that holds it. A null animator passes.
void Animator::CheckHasState(const Animator* animator, std::string_view state, std::string_view field,
                             ReadContext& ctx) {
    if (!animator || HasState(*animator, state)) return;
    ReadContext::Scope s(ctx, field);
    ctx.Error("the animator has no state \"" + std::string(state) +
              "\", which is played by name (states: " + StateNames(*animator) + ")");
}

// Collects every problem it finds instead of stopping at the first, so one reading of the content
// shows them all.
void Animator::CheckContent(const Animator& a, ReadContext& ctx) {
    const TypeRegistry& registry = ctx.Registry();
    CheckStateName(a, "defaultState", a.defaultState, ctx);
    // Events and tracks name things on the animator's object: a detached instance (one made to read
    // its defaults) has no object to check them against.
    if (!a.HasGameObject()) {
        ReadContext::Scope statesScope(ctx, "states");
        for (size_t i = 0; i < a.states.size(); ++i) {
            ReadContext::Scope stateScope(ctx, i);
            CheckStateName(a, "nextState", a.states[i].nextState, ctx);
        }
        return;
    }
    const GameObject& object = a.gameObject();
    // The scopes nest with the blocks (states, index, field), so each error is reported against
    // the entry it concerns.
    ReadContext::Scope statesScope(ctx, "states");
    for (size_t i = 0; i < a.states.size(); ++i) {
        const AnimatorState& s = a.states[i];
        ReadContext::Scope stateScope(ctx, i);
        CheckStateName(a, "nextState", s.nextState, ctx);
        // A custom invoker answers names of its own: only the default lookup can be checked.
        if (!Invoker()) {
            ReadContext::Scope eventsScope(ctx, "events");
            for (size_t e = 0; e < s.events.size(); ++e) {
                const AnimationEvent& ev = s.events[e];
                // An event with a callback never uses its name, so the name is not checked; an
                // empty name is passed over as well.
                if (ev.callback || ev.functionName.empty() || HasMethod(object, ev.functionName, registry))
                    continue;
                ReadContext::Scope eventScope(ctx, e);
                ReadContext::Scope nameScope(ctx, "functionName");
                ctx.Error("no method \"" + ev.functionName + "\" on the components of \"" + object.Name() +
                          "\" (methods there: " + MethodNames(object, registry) + ")");
            }
        }
        ReadContext::Scope tracksScope(ctx, "tracks");
        for (size_t k = 0; k < s.tracks.size(); ++k) {
            const AnimationTrack& t = s.tracks[k];
            ReadContext::Scope trackScope(ctx, k);
            const Transform* target = &object.transform();
            for (size_t start = 0; target && start < t.path.size();) {
                // find gives npos, the largest value, when no slash is left, and min turns that
                // into the end of the path.
                size_t slash = std::min(t.path.find('/', start), t.path.size());
                target = target->Find(t.path.substr(start, slash - start));
                start = slash + 1;
            }
            if (!target) {
                ReadContext::Scope pathScope(ctx, "path");
                ctx.Error("no object \"" + t.path + "\" below \"" + object.Name() + "\"");
                continue;
            }
            // The other properties write to the transform itself, so component and field matter
            // only for number tracks.
            if (t.property != AnimationTrack::Property::Number) continue;
            const TypeInfo* want = registry.Find(t.component);
            if (!want || want->Kind() != TypeKind::Component) {
                ReadContext::Scope componentScope(ctx, "component");
                ctx.Error("no component type \"" + t.component + "\"");
                continue;
            }
            const void* noInstance = nullptr;  // only whether the field exists matters here
            if (!want->FindField(t.field, noInstance)) {
                ReadContext::Scope fieldScope(ctx, "field");
                ctx.Error(t.component + " has no field \"" + t.field + "\"");
            }
        }
        ReadContext::Scope observersScope(ctx, "observerTypes");
        for (size_t o = 0; o < s.observerTypes.size(); ++o) {
            // Observer types have to be registered before content is checked, or valid names are
            // reported here.
            if (ObserverTypes().count(s.observerTypes[o])) continue;
            ReadContext::Scope observerScope(ctx, o);
            ctx.Error("no observer type \"" + s.observerTypes[o] + "\"");
        }
    }
}

}  // namespace engine
