/*
 * Gives animators a factory for a state observer that signals the gift above once its state has
 * played through.
 */
#include "game/world/GiftVanishAnimation.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "game/world/Gift.h"

namespace game {

void GiftVanishAnimation::Register() {
    engine::Animator::RegisterObserverType(kTypeName, [] { return std::make_shared<GiftVanishAnimation>(); });
}

void GiftVanishAnimation::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) {
    // Later updates past the end call the gift again, which only hides a hidden body.
    if (state.normalizedTime < 1.0f) return;
    if (Gift* gift = animator.GetComponentInParent<Gift>(true)) gift->VanishAnimationDone();
}

}  // namespace game
