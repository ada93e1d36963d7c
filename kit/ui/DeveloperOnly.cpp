#include "kit/ui/DeveloperOnly.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace kit {

void DeveloperOnly::OnCreate() {
    HideUnlessOffered();
}

void DeveloperOnly::OnEnable() {
    HideUnlessOffered();
}

void DeveloperOnly::HideUnlessOffered() {
    if (!engine().DeveloperTools() && gameObject().ActiveSelf()) gameObject().SetActive(false);
}

void DeveloperOnly::Register(engine::TypeRegistry& r) {
    r.RegisterComponent<DeveloperOnly>(
        "DeveloperOnly",
        "Marks a UI element as a developer's tool: switched off as soon as it would show where the build "
        "offers no developer tools (a player's build, the web page without ?dev=1).");
}

}  // namespace kit
