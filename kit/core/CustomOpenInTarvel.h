#pragma once
// Marks a scene object for editor tooling; no behaviour at run time.
#include <string>

#include "engine/content/ContentPath.h"
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}  // namespace engine

namespace kit {

class CustomOpenInTarvel : public engine::Component {
public:
    engine::SpritePath sprite;
    std::string text = "Custom";

    const engine::SpritePath& Sprite() const { return sprite; }
    const std::string& Text() const { return text; }

    static void Register(engine::TypeRegistry& registry);
};

}  // namespace kit
