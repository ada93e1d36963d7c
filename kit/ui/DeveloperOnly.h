#pragma once
// Marks a UI element (the settings menu's DEVELOPER button) as a developer's tool: where the build
// does not offer those (a player's build, the web page without ?dev=1) the element is switched off as
// soon as it would show.
#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace kit {

class DeveloperOnly : public engine::Component {
public:
    void OnCreate() override;
    void OnEnable() override;

    static void Register(engine::TypeRegistry& registry);

private:
    void HideUnlessOffered();
};

}  // namespace kit
