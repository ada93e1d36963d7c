#pragma once
// One row of the notification module's icon table: the sprite shown for an icon type.
#include "engine/content/ContentPath.h"
#include "kit/modules/notification/NotificationIconType.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

struct NotificationIcon {
    NotificationIconType type = NotificationIconType::Idle;
    engine::SpritePath sprite;

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
