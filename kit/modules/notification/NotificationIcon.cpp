/*
 * Registers the icon table's row type and its two fields for authored content.
 */
#include "kit/modules/notification/NotificationIcon.h"

#include "engine/content/TypeRegistry.h"

namespace kit {

void NotificationIcon::Register(engine::TypeRegistry& r) {
    r.RegisterRecord<NotificationIcon>("NotificationIcon").BS_FIELD(type).BS_FIELD(sprite);
}

}  // namespace kit
