/*
 * Registers the animation content types in order, the parts before the types that are built from
 * them.
 */
#include "engine/animation/RegisterAnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorState.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& r) {
    AnimationEvent::Register(r);
    AnimationTrack::Key::Register(r);
    AnimationTrack::Register(r);
    AnimatorState::Register(r);
    Animator::Register(r);
}

}  // namespace engine
