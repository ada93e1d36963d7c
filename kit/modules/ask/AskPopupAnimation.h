#pragma once
// How the question pop-up comes and goes: it fades and slides (PopupSlideFade), and can run either way
// as a routine of its own.
#include <functional>

#include "kit/modules/animation/PopupSlideFade.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class AskPopupAnimation : public PopupSlideFade {
public:
    /// Runs FadeIn / FadeOut as a routine on this component.
    void AnimateIn(std::function<void()> action);
    void AnimateOut(std::function<void()> action);

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
