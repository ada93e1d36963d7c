#pragma once
// Watches one state of an Animator: told when the animator enters the state, every frame it stays in
// it, and when it leaves it (another state is played, or the state ended and moved on).
#include <string>

namespace engine {

class Animator;

struct AnimatorStateInfo {
    std::string name;
    float length = 0.0f;  // seconds at speed 1
    float normalizedTime =
        0.0f;  // 0 at the start, 1 at the end of one play-through; above 1 when held or looped
};

class AnimatorStateObserver {
public:
    virtual ~AnimatorStateObserver() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace engine
