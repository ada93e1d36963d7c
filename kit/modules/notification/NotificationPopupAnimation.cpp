/*
 * Registers the pop-up animation, which adds no fields of its own; RegisterSlideFade receives the
 * builder and adds the slide and fade fields to it.
 */
#include "kit/modules/notification/NotificationPopupAnimation.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"  // the field types, complete for registration
#include "engine/ui/RectTransform.h"

namespace kit {

void NotificationPopupAnimation::Register(engine::TypeRegistry& r) {
    auto builder = r.RegisterComponent<NotificationPopupAnimation>(
        "NotificationPopupAnimation",
        "How the notification pop-up slides and fades in and out, on real time.");
    RegisterSlideFade(builder);
}

}  // namespace kit
