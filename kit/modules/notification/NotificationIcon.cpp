/*
 * Describes one icon row to the type registry as a record rather than a component, so it can be
 * held by value in a list.
 */
#include "kit/modules/notification/NotificationIcon.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void NotificationIcon::Register(engine::TypeRegistry& r) {
    r.RegisterRecord<NotificationIcon>(
         "NotificationIcon",
         "One row of the notification icon table: the picture shown for a kind of message.")
        .BS_FIELD(type, "The kind of message this picture is for.")
        .BS_FIELD(sprite, "The picture shown.");
}

}  // namespace kit
