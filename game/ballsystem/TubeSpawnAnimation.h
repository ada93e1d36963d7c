#pragma once
// Watches the tube's spawn state: when the animator leaves it, the spawner on the animator's object
// (or above) launches its ball. Attached in content by naming it in the state's observer types.
#include "engine/animation/AnimatorStateObserver.h"

namespace game {

class TubeSpawnAnimation : public engine::AnimatorStateObserver {
public:
    /// The name content uses in a state's observer types.
    static constexpr const char* kTypeName = "TubeSpawnAnimation";
    /// Makes the type known to animators.
    static void Register();

    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};

}  // namespace game
