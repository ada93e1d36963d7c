/*
 * Carries out the animation as four parts that share one flow. OnCreate gives each part its owner
 * and default target; enabling then runs Perform, where each enabled part's Play builds a tween
 * between its two values and hands it to Finish for ease, delay and completion event. Reverse play
 * takes the same route with the values swapped, and disabling goes through Clear, which kills
 * tweens by their target. Setup has to come before playing, since a part without an owner finds no
 * tween engine.
 */
#include "kit/modules/animation/AnimationObject.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace kit {

using engine::Vector3;

namespace {
// An enabled part without a target plays nothing; the designer learns why once, at set-up.
void WarnMissing(bool enabled, const engine::GameObject& owner, const char* part, const char* what) {
    // A part that is off at set-up gives no warning, even if it is switched on later, because
    // Setup is called only from OnCreate.
    if (enabled)
        engine::Log::Warning("AnimationObject on '" + owner.Path() + "': the " + part + " part has no " +
                             what + " and will not play");
}

// The first canvas group on `owner` or below it, skipping switched-off children. The owner itself may
// still be inactive while it is created, so activity is judged by the children's own flags.
engine::CanvasGroup* FirstActiveCanvasGroup(engine::GameObject& owner) {
    // Passing true asks for groups on inactive objects too, which is needed while the owner is
    // still inactive; the walk below then sorts out the switched-off ones.
    for (engine::CanvasGroup* group : owner.GetComponentsInChildren<engine::CanvasGroup>(true)) {
        bool active = true;
        // Climbs from the group's object up to the owner, leaving the owner's own flag out. With
        // owner > Panel (off) > Icon, a group on Icon passes its own test but fails at Panel and
        // is skipped; a group on the owner itself never enters the loop and is accepted.
        for (engine::GameObject* g = &group->gameObject(); g != &owner && active; g = g->ParentObject())
            active = g->ActiveSelf();
        if (active) return group;
    }
    return nullptr;
}
}  // namespace

// Null before Setup or when the engine has no tween system; callers then skip the tween but still
// raise their events.
engine::TweenEngine* AnimationObject::AnimationObjectComponent::Tweens() const {
    return Owner ? Owner->engine().GetSystem<engine::TweenEngine>() : nullptr;
}

// Last step of every Play, in both directions, so completeEvent is raised at the end of a reverse
// run as well.
void AnimationObject::AnimationObjectComponent::Finish(engine::Tween& tween) const {
    // The events live in the component; disabling or destroying it kills its tweens first, and the
    // owner check covers a target that outlives the object carrying the animation.
    const engine::AuthoredEvent* complete = &events.completeEvent;
    engine::Ref<engine::GameObject> owner(Owner);
    // The delay comes on top of the duration: with a delay of 0.2 and a duration of 0.5,
    // completeEvent follows about 0.7 s of game time after the call.
    tween.SetEase(ease).SetDelay(delay).OnComplete([complete, owner] {
        if (owner) complete->Invoke();
    });
}

// The tween is made before the event is raised, so a startEvent handler finds the start value
// already applied. The event is raised even when the part has no target and nothing plays.
void AnimationObject::AnimationObjectComponent::Perform() {
    if (engine::TweenEngine* tweens = Tweens()) Play(*tweens, false);
    events.startEvent.Invoke();
}

void AnimationObject::AnimationObjectComponent::PerformReverse() {
    if (engine::TweenEngine* tweens = Tweens()) Play(*tweens, true);
}

// Killing comes first, so clearEvent handlers can place the target without a running tween
// overwriting it. The event is raised whether or not a tween was running.
void AnimationObject::AnimationObjectComponent::Clear() {
    if (engine::TweenEngine* tweens = Tweens()) Kill(*tweens);
    events.clearEvent.Invoke();
}

// --- Move --------------------------------------------------------------------------------------------

void AnimationObject::AnimationObjectMove::Setup(engine::GameObject& owner) {
    AnimationObjectComponent::Setup(owner);
    // Only an unset target is filled in; an authored one is kept. An owner without a layout
    // rectangle leaves it null, and Play then does nothing.
    if (!target) target = owner.GetComponent<engine::RectTransform>();
    if (!target) WarnMissing(isEnabled, owner, "move", "layout rectangle");
}

void AnimationObject::AnimationObjectMove::Play(engine::TweenEngine& tweens, bool reverse) {
    // Looked up again at each play, since the target may have been destroyed after Setup.
    engine::RectTransform* rect = target.Get();
    if (!rect) return;
    // End and Start swap with the direction: with from (0, -300, 0) and to (0, 0, 0), forward play
    // starts at -300 and rises to 0, and reverse play starts at 0 and sinks to -300.
    engine::Tween tween = engine::AnchorPos3D(tweens, *rect, End(reverse), duration).SetFrom(Start(reverse));
    Finish(tween);
}

void AnimationObject::AnimationObjectMove::Kill(engine::TweenEngine& tweens) {
    if (engine::RectTransform* rect = target.Get()) tweens.Kill(*rect, false);
}

// --- Rotate and scale --------------------------------------------------------------------------------

void AnimationObject::AnimationObjectTransformPart::Setup(engine::GameObject& owner) {
    AnimationObjectComponent::Setup(owner);
    // The owner is always there to fall back on, so unlike the move and fade parts this one has no
    // missing-target warning.
    if (!target) target = &owner;
}

void AnimationObject::AnimationObjectTransformPart::Kill(engine::TweenEngine& tweens) {
    // Kills by transform, not by part: when rotate and scale share a target, clearing either one
    // stops the tweens of both, along with other tweens on that transform.
    if (engine::GameObject* object = target.Get()) tweens.Kill(object->transform(), false);
}

void AnimationObject::AnimationObjectRotate::Play(engine::TweenEngine& tweens, bool reverse) {
    engine::GameObject* object = target.Get();
    if (!object) return;
    engine::Tween tween = tweens.Rotate(object->transform(), End(reverse), duration).SetFrom(Start(reverse));
    Finish(tween);
}

void AnimationObject::AnimationObjectScale::Play(engine::TweenEngine& tweens, bool reverse) {
    engine::GameObject* object = target.Get();
    if (!object) return;
    // With the default OutBack ease, a scale from 0 to 1 grows past 1 before settling; played in
    // reverse it dips below 0 for a moment before it ends at 0.
    engine::Tween tween =
        tweens.LocalScale(object->transform(), End(reverse), duration).SetFrom(Start(reverse));
    Finish(tween);
}

// --- Fade --------------------------------------------------------------------------------------------

void AnimationObject::AnimationObjectFade::Setup(engine::GameObject& owner) {
    AnimationObjectComponent::Setup(owner);
    // The search runs once, at set-up. A group whose object is switched on later is not picked up
    // unless it was authored as the target.
    if (!canvasGroup) canvasGroup = FirstActiveCanvasGroup(owner);
    if (!canvasGroup) WarnMissing(isEnabled, owner, "fade", "canvas group");
}

void AnimationObject::AnimationObjectFade::Play(engine::TweenEngine& tweens, bool reverse) {
    engine::CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // Alpha is a single float here, so from 0 and to 1 fade in going forward and fade out in
    // reverse.
    engine::Tween tween = engine::Fade(tweens, *group, End(reverse), duration).SetFrom(Start(reverse));
    Finish(tween);
}

void AnimationObject::AnimationObjectFade::Kill(engine::TweenEngine& tweens) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) tweens.Kill(*group, false);
}

// --- The component -----------------------------------------------------------------------------------

template <class F>
void AnimationObject::ForEachEnabled(F&& fn) {
    // Base pointers let one loop drive all four kinds, in the order move, rotate, scale, fade. The
    // switch is read just before each call, so an event raised by an earlier part can still turn a
    // later one on or off.
    AnimationObjectComponent* parts[] = {&move, &rotate, &scale, &fade};
    for (AnimationObjectComponent* part : parts)
        if (part->IsEnabled()) fn(*part);
}

void AnimationObject::OnCreate() {
    // Every part learns its owner, enabled or not, so one switched on later has its target.
    move.Setup(gameObject());
    rotate.Setup(gameObject());
    scale.Setup(gameObject());
    fade.Setup(gameObject());
}

// Relies on the targets OnCreate resolved; each new enabling plays from the start values again.
void AnimationObject::OnEnable() {
    Perform();
}

// Goes through Clear, so disabling the object also raises clearEvent on each enabled part.
void AnimationObject::OnDisable() {
    Clear();
}

void AnimationObject::Perform() {
    ForEachEnabled([](AnimationObjectComponent& part) { part.Perform(); });
}

void AnimationObject::PerformReverse() {
    ForEachEnabled([](AnimationObjectComponent& part) { part.PerformReverse(); });
}

void AnimationObject::Clear() {
    ForEachEnabled([](AnimationObjectComponent& part) { part.Clear(); });
}

namespace {
// The fields every part shares, in their authored order, ahead of the part's own.
template <class T>
engine::TypeBuilder<T> RegisterPart(engine::TypeRegistry& r, const char* name, const char* description) {
    // T has to be the concrete part type, because the shared fields are recorded on the builder of
    // that type.
    auto builder = r.RegisterRecord<T>(name, description);
    builder.BS_FIELD(isEnabled, "Whether this part plays.")
        .BS_FIELD(duration, "How long its tween lasts.", "s")
        .BS_FIELD(delay, "Wait before its tween starts.", "s")
        .BS_FIELD(ease, "The curve of its tween.")
        .BS_FIELD(events, "Methods called as it runs.");
    // Handing the builder back lets the caller chain the part's own fields after the shared ones.
    return builder;
}
}  // namespace

void AnimationObject::Register(engine::TypeRegistry& r) {
    r.RegisterRecord<AnimationObjectComponentEvents>("AnimationObjectComponentEvents",
                                                     "Methods an animation part calls as it runs.")
        .BS_FIELD(startEvent,
                  "Called once the tween is set up, before it moves (not when played in reverse).")
        .BS_FIELD(completeEvent, "Called when the tween reaches its end.")
        .BS_FIELD(clearEvent, "Called when the part is cleared, after its tweens were killed.");
    RegisterPart<AnimationObjectMove>(r, "AnimationObjectMove",
                                      "Moves a UI rectangle between two anchored positions.")
        .BS_FIELD(target, "The rectangle moved; the owner's when not set.")
        .BS_FIELD(from, "Anchored position it starts at.", "canvas units")
        .BS_FIELD(to, "Anchored position it ends at.", "canvas units");
    RegisterPart<AnimationObjectRotate>(r, "AnimationObjectRotate", "Turns an object between two rotations.")
        .BS_FIELD(target, "The object turned; the owner when not set.")
        .BS_FIELD(from, "Local Euler angles it starts at.", "deg")
        .BS_FIELD(to, "Local Euler angles it ends at.", "deg");
    RegisterPart<AnimationObjectScale>(r, "AnimationObjectScale", "Scales an object between two sizes.")
        .BS_FIELD(target, "The object scaled; the owner when not set.")
        .BS_FIELD(from, "Local scale it starts at.", "x")
        .BS_FIELD(to, "Local scale it ends at.", "x");
    RegisterPart<AnimationObjectFade>(r, "AnimationObjectFade",
                                      "Fades a canvas group between two alphas (x of the vectors).")
        .BS_FIELD(canvasGroup, "The group faded; the first on the owner or its active children when not set.")
        .BS_FIELD(from, "Alpha it starts at, in x.", "0..1")
        .BS_FIELD(to, "Alpha it ends at, in x.", "0..1");
    r.RegisterComponent<AnimationObject>(
         "AnimationObject",
         "Tweens its object's position, rotation, scale and a canvas group's alpha together, each part with "
         "its own timing, and plays them forwards or back.")
        .BS_FIELD(move, "Moves a target between two positions.")
        .BS_FIELD(rotate, "Turns a target between two rotations.")
        .BS_FIELD(scale, "Scales a target between two sizes.")
        .BS_FIELD(fade, "Fades a canvas group between two alphas.")
        .BS_METHOD(Perform)
        .BS_METHOD(PerformReverse)
        .BS_METHOD(Clear);
}

}  // namespace kit
