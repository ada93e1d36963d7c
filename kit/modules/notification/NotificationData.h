#pragma once
// One message as the pop-up shows it: its text and the sprite of its icon (none for a type without a
// row in the icon table).
#include <string>

#include "engine/content/ContentPath.h"

namespace kit {

struct NotificationData {
    NotificationData() = default;
    NotificationData(std::string text, engine::SpritePath sprite)
        : Text(std::move(text)), Sprite(std::move(sprite)) {}

    std::string Text;
    engine::SpritePath Sprite;
};

}  // namespace kit
