#pragma once
// Watches a gift's vanish state: once the state has played through (normalised time 1 or more), the
// gift above the animator hides its body. Attached in content by naming it in the state's observer
// types.
#include "engine/animation/AnimatorStateObserver.h"

namespace game {

class GiftVanishAnimation : public engine::AnimatorStateObserver {
public:
    /// The name content uses in a state's observer types.
    static constexpr const char* kTypeName = "GiftVanishAnimation";
    /// Makes the type known to animators.
    static void Register();

    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace game
