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
    r.RegisterComponent<DeveloperOnly>("DeveloperOnly");
}

}  // namespace kit
