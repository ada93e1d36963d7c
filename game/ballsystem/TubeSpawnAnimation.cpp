/*
 * Register gives the animator a factory under kTypeName; the observers it makes hold no state, so
 * the spawner is looked up again at every exit.
 */
#include "game/ballsystem/TubeSpawnAnimation.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "game/ballsystem/BallAutoSpawner.h"

namespace game {

void TubeSpawnAnimation::Register() {
    engine::Animator::RegisterObserverType(kTypeName, [] { return std::make_shared<TubeSpawnAnimation>(); });
}

void TubeSpawnAnimation::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&) {
    if (BallAutoSpawner* spawner = animator.GetComponentInParent<BallAutoSpawner>(true)) spawner->Spawn();
}

}  // namespace game
