/*
 * Switches its object off when the engine does not offer developer tools. The check runs on
 * creation and again on each enable, so activating the object later is undone too. It never
 * switches an object on.
 */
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
        "Switches its object off where the developer's tools are not offered (a player's build, the web page "
        "without ?dev=1).");
}

}  // namespace kit
