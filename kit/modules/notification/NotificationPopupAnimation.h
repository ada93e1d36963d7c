#pragma once
// How the notification pop-up comes and goes: it fades and slides (PopupSlideFade).
#include "kit/modules/animation/PopupSlideFade.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class NotificationPopupAnimation : public PopupSlideFade {
public:
    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
